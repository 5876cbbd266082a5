#pragma once
// CXmlTableOfItems<T>: a table of item records kept in an XML document: a root element named by
// the table, a few table-level child elements, and one "Item" element per record whose children
// are the record's fields. Derived tables name the root and read and write the table-level
// fields through the virtual hooks.
//
// T needs a default constructor (all fields empty), copy assignment and
// read(const CXmlReader&, const int range[2]), which fills the record from its item element;
// writeTable also needs write(CXmlWriter&) const, which writes the record's fields.

#include "DArrayAsVector.h"
#include "DString.h"
#include "XmlReader.h"
#include "XmlWriter.h"

template <typename T>
class CXmlTableOfItems : public DArrayAsVector<T> {
public:
    CXmlTableOfItems() = default;
    virtual ~CXmlTableOfItems() = default;
    CXmlTableOfItems(const CXmlTableOfItems&) = delete;
    CXmlTableOfItems& operator=(const CXmlTableOfItems&) = delete;

    virtual const char* getRootName() const { return "GenericTable"; }
    virtual void writeTableFields(CXmlWriter&) const {}
    virtual void readTableFields(const CXmlReader&, const int[2]) {}
    // Asked when the document parsed but holds no root element of the table's name: -1 unless a
    // derived table reads another form.
    virtual int readItem(const char*) { return -1; }

    // Empties the table and reads the file's root element. 0; -1 when the file cannot be read
    // or is malformed (the table then stays empty), readItem's answer when the root is missing.
    // Reading needs the system library (CXmlReader::loadFile).
    int load(const char* fileName)
    {
        this->clear();
        fileName_ = fileName;
        CXmlReader reader;
        if (reader.loadFile(fileName, getRootName()) != 0)
            return -1;
        return readDocument(reader, fileName);
    }

    // The same for a document already in memory (length bytes).
    int loadText(const char* text, int64 length)
    {
        this->clear();
        CXmlReader reader;
        if (!reader.parse(text, length, getRootName()))
            return -1;
        return readDocument(reader, nullptr);
    }

    // Appends the records of every "Item" element in range (names compare ignoring case),
    // after the table-level fields.
    void readItems(const CXmlReader& reader, const int range[2])
    {
        readTableFields(reader, range);
        DArray<int> matches(32);
        reader.findAllFields(matches, "Item", range);
        for (int i = 0; i < matches.count(); ++i) {
            T record;
            int itemRange[2];
            reader.getElementRange(itemRange, matches, i);
            record.read(reader, itemRange);
            this->append(record);
        }
    }

    // Writes the whole table as the root element: the table-level fields, then one "Item"
    // element per record.
    void writeTable(CXmlWriter& writer) const
    {
        writer.beginElement(getRootName());
        writeTableFields(writer);
        for (int i = 0; i < this->count(); ++i) {
            writer.beginElement("Item");
            (*this)[i].write(writer);
            writer.endElement("Item");
        }
        writer.endElement(getRootName());
    }

    // The file last given to load.
    const DString& fileName() const { return fileName_; }

private:
    int readDocument(const CXmlReader& reader, const char* fileName)
    {
        int range[2];
        reader.findElementRange(range, getRootName());
        if (range[1] < range[0])
            return readItem(fileName);
        readItems(reader, range);
        return 0;
    }

    DString fileName_;
};
