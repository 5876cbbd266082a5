/*
 * Collects a bill of materials as a tree of SbomComponent records whose texts are copied into an
 * arena owned by the inventory. Components are appended to components_ in creation order, each
 * with its index and a parentIndex, and linked either into a top-level list (head_/tail_) or into
 * a parent's child list. syncHeader keeps the public header pointing at the current array and list
 * head after each change. Nesting depth is checked against kMaxComponentNesting before anything is
 * added. writeText, or the CycloneDX writer, turns the result into output.
 */
#include "ComponentInventory.h"

#include "ModuleIdentity.h"
#include "TextCompare.h"

#include <cstring>

const char kMakerName[] = "Korvane Corp.";
const char kMakerWebSite[] = "https://www.korvane.com";
const char kMakerLicenseUrl[] = "https://www.korvane.com/license";
// The last initializer marks the version as present; format omits zero third and fourth parts.
const SbomVersion kFamilyRelease = {7, 2501, 8830, 0, 1};

namespace {

const char kEmpty[] = "";

// The part after the last '\' or '/'.
const char* LastComponent(const char* path, int64 length)
{
    // Scans backwards, so "a\b/c.exe" gives "c.exe". Without a separator the whole path is
    // returned.
    for (int64 i = length; i > 0; --i) {
        if (path[i - 1] == '\\' || path[i - 1] == '/')
            return path + i;
    }
    return path;
}

} // namespace

const char* SbomVersion::format(DString& out) const
{
    // A missing version is written as a single space.
    if (!hasVersion) {
        out.append(' ');
        return out.str();
    }
    out.append(static_cast<int>(major));
    out.append('.');
    out.append(static_cast<int>(minor));
    // Zero parts are skipped individually, so {1, 2, 0, 4} prints "1.2.4".
    if (third != 0) {
        out.append('.');
        out.append(static_cast<int>(third));
    }
    if (fourth != 0) {
        out.append('.');
        out.append(static_cast<int>(fourth));
    }
    return out.str();
}

void PackageUrl::format(DString& out) const
{
    out.append("pkg:generic/");
    out.appendPercentEncoded(nameSpace.str());
    out.append('/');
    out.appendPercentEncoded(name.str());
    out.append('@');
    if (version.hasVersion)
        version.format(out);
    // qualifiers is a flat list of key, value pairs. A trailing key without a value is ignored by
    // the i + 1 bound.
    if (qualifiers.count() >= 2) {
        out.append('?');
        for (int i = 0; i + 1 < qualifiers.count(); i += 2) {
            if (i > 0)
                out.append('&');
            out.appendPercentEncoded(qualifiers.item(i));
            out.append('=');
            out.appendPercentEncoded(qualifiers.item(i + 1));
        }
        if (!subpath.isBlank()) {
            out.append('#');
            out.appendUrlEncoded(subpath.str());
        }
    }
}

CComponentInventory::CComponentInventory() : components_(32), annotations_(32)
{
    // The header is zeroed, then given its size and a four-byte tag without a terminator.
    std::memset(&header_, 0, sizeof header_);
    header_.structSize = sizeof header_;
    std::memcpy(header_.tag, "sbom", 4);
    syncHeader();
}

void CComponentInventory::syncHeader()
{
    // Re-read after every append, so the header's array pointer and count follow components_.
    header_.first = head_;
    header_.components = components_.data();
    header_.count = components_.count();
}

const char* CComponentInventory::copyText(const char* text)
{
    // Null and empty texts share kEmpty without allocating, so a copied text field is never null.
    if (!text || !*text)
        return kEmpty;
    return CMemAllocator::copyString(&arena_, text, -1);
}

SbomComponent* CComponentInventory::newComponent()
{
    auto* component = reinterpret_cast<SbomComponent*>(arena_.allocateAligned(sizeof(SbomComponent)));
    // The record is zeroed before its texts are set; every text starts as kEmpty and parentIndex
    // as -1 for top level.
    std::memset(component, 0, sizeof *component);
    component->structSize = sizeof *component;
    const char** texts[] = {&component->versionText, &component->name, &component->purl, &component->cpe,
                            &component->fileName, &component->description, &component->licenseName,
                            &component->licenseId, &component->licenseUrl, &component->supplierName,
                            &component->supplierUrl, &component->type, &component->bomRef};
    for (const char** text : texts)
        *text = kEmpty;
    component->index = components_.count();
    component->parentIndex = -1;
    components_.append(component);
    syncHeader();
    return component;
}

void CComponentInventory::appendTopLevel(SbomComponent* component)
{
    // Top-level components are appended to the list in order.
    if (!head_)
        head_ = component;
    else
        tail_->next = component;
    tail_ = component;
    syncHeader();
}

void CComponentInventory::attachChild(SbomComponent* parent, SbomComponent* child)
{
    // Children are prepended, so a parent's child chain lists them newest first.
    child->next = parent->firstChild;
    parent->firstChild = child;
    child->parentIndex = parent->index;
}

int CComponentInventory::nestingOf(const SbomComponent* component) const
{
    int nesting = 0;
    // Counts ancestors by following parentIndex and stops at any index outside the array. A
    // top-level component has nesting 0 and its child 1.
    for (int parent = component->parentIndex; parent >= 0 && parent < count(); parent = components_[parent]->parentIndex)
        ++nesting;
    return nesting;
}

SbomComponent* CComponentInventory::addComponent(const SbomComponent& fields, int parentIndex)
{
    SbomComponent* parent = component(parentIndex);
    // The new child would sit at nesting(parent) + 1, so parents already at the limit are refused.
    // An index that isn't a component (such as -1) adds at top level.
    if (parent && nestingOf(parent) >= kMaxComponentNesting)
        return nullptr;
    SbomComponent* added = newComponent();
    if (parent)
        attachChild(parent, added);
    else
        appendTopLevel(added);
    setComponent(added, fields);
    return added;
}

bool CComponentInventory::isBomRefTaken(const char* bomRef, const SbomComponent* except) const
{
    for (int i = 0; i < components_.count(); ++i) {
        const SbomComponent* c = components_[i];
        if (c != except && c->bomRef && std::strcmp(c->bomRef, bomRef) == 0)
            return true;
    }
    return false;
}

const char* CComponentInventory::uniqueBomRef(const char* base, const SbomComponent* owner)
{
    // Tries base, then base-2, base-3 and so on. owner's own reference is not counted, so
    // reassigning an unchanged value keeps it.
    if (!isBomRefTaken(base, owner))
        return copyText(base);
    for (int n = 2;; ++n) {
        DString candidate(base);
        candidate.append('-');
        candidate.append(n);
        if (!isBomRefTaken(candidate.str(), owner))
            return copyText(candidate.str());
    }
}

void CComponentInventory::setComponent(SbomComponent* target, const SbomComponent& fields)
{
    target->version = fields.version;
    target->versionText = copyText(fields.versionText);
    target->name = copyText(fields.name);
    target->purl = copyText(fields.purl);
    target->cpe = copyText(fields.cpe);
    target->fileName = copyText(fields.fileName);
    target->description = copyText(fields.description);
    target->licenseName = copyText(fields.licenseName);
    target->licenseId = copyText(fields.licenseId);
    target->licenseUrl = copyText(fields.licenseUrl);
    target->supplierName = copyText(fields.supplierName);
    target->supplierUrl = copyText(fields.supplierUrl);
    target->type = copyText(fields.type);
    // Cleared first, so a blank source bomRef leaves the target blank.
    target->bomRef = kEmpty;
    if (!IsBlank(fields.bomRef))
        target->bomRef = uniqueBomRef(fields.bomRef, target);
}

bool CComponentInventory::copyFrom(const SbomInventoryHeader& source, int attachIndex)
{
    // The nesting of every copy first, with the parents the copy below will give: a parent always
    // comes before its children, so one pass in index order knows each parent's nesting.
    {
        SbomComponent* attach = component(attachIndex);
        // Sized to at least 1 so an empty source still allocates. This first pass adds nothing, so
        // a rejected source leaves the inventory unchanged.
        DArray<int32> nesting(source.count > 0 ? source.count : 1);
        for (int i = 0; i < source.count; ++i) {
            const int parent = source.components[i]->parentIndex;
            int32 level = 0;
            // Only the first source component is hung below attachIndex; the rest keep their
            // parents from the source.
            if (i == 0 && attachIndex >= 0)
                level = attach ? nestingOf(attach) + 1 : 0;
            else if (parent >= 0 && parent < i)
                level = *nesting.itemOrDefault(parent) + 1;
            if (level > kMaxComponentNesting)
                return false;
            *nesting.at(i) = level;
        }
    }
    // map turns each source index into its new copy, so later children find their parent's copy.
    DArray<SbomComponent*> map(source.count > 0 ? source.count : 1);
    map.setDefault(nullptr);
    for (int i = 0; i < source.count; ++i) {
        const SbomComponent* from = source.components[i];
        SbomComponent* parent = nullptr;
        if (i == 0 && attachIndex >= 0)
            parent = component(attachIndex);
        else if (from->parentIndex >= 0 && from->parentIndex < source.count)
            parent = *map.itemOrDefault(from->parentIndex);
        SbomComponent* added = newComponent();
        if (parent)
            attachChild(parent, added);
        else
            appendTopLevel(added);
        setComponent(added, *from);
        *map.at(i) = added;
    }
    return true;
}

SbomComponent* CComponentInventory::addCompilerComponent()
{
    SbomComponent fields{};
    fields.name = "GNU C++ compiler run-time";
    // CycloneDX 1.5 has no component type for a compiler: its run-time is linked in as a library.
    fields.type = "library";
    fields.description = "GCC C++ standard library and libgcc, linked statically";
    // The compiler's own version macros fill in the version, with the last member marking it
    // present.
    fields.version = {__GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__, 0, 1};
    fields.supplierName = "Free Software Foundation";
    fields.supplierUrl = "https://gcc.gnu.org";
    fields.licenseName = "GPL-3.0 with GCC Runtime Library Exception 3.1";
    fields.licenseUrl = "https://www.gnu.org/licenses/gcc-exception-3.1.html";
    // With parent index -1 addComponent never refuses, so compiler is non-null for the child
    // below.
    SbomComponent* compiler = addComponent(fields, -1);
#ifdef __MINGW64_VERSION_MAJOR
    // The threads library comes with the mingw-w64 run-time of the same release, under licences
    // of its own that are not recorded here: it carries none in the inventory.
    SbomComponent threads{};
    threads.name = "winpthreads";
    threads.type = "library";
    threads.description = "mingw-w64 POSIX threads library, linked statically";
    threads.version = {__MINGW64_VERSION_MAJOR, __MINGW64_VERSION_MINOR, __MINGW64_VERSION_BUGFIX, 0, 1};
    threads.supplierName = "mingw-w64 project";
    threads.supplierUrl = "https://www.mingw-w64.org";
    addComponent(threads, compiler->index);
#endif
    return compiler;
}

void SplitProgramPath(const char* path, DString& fileName, DString& subpath)
{
    const int64 length = static_cast<int64>(std::strlen(path));
    fileName = LastComponent(path, length);
    // folderLength ends just before the separator ahead of the file name. For C:\app\bin\tool.exe
    // it is 10, and the folder name is "bin", giving "bin/tool.exe". With no separator it is 0,
    // and subpath is just "/tool.exe".
    const int64 folderLength = length - fileName.length() > 0 ? length - fileName.length() - 1 : 0;
    const char* folderName = LastComponent(path, folderLength);
    subpath.clear();
    subpath.append(folderName, path + folderLength - folderName);
    // A folder named "viewers" also takes its parent's name, so C:\x\viewers\v.exe gives
    // "x/viewers/v.exe".
    if (std::strcmp(subpath.str(), "viewers") == 0) {
        const int64 parentLength = folderName > path ? folderName - path - 1 : 0;
        const char* parentName = LastComponent(path, parentLength);
        subpath.clear();
        subpath.append(parentName, path + parentLength - parentName);
        subpath.append("/viewers");
    }
    subpath.append('/');
    subpath.append(fileName);
}

SbomComponent* CComponentInventory::addProgramComponent(const char* description, const void* addressInModule,
                                                        const char* detail)
{
    DString path;
    AssignModulePath(path, addressInModule);
    DString fileNameText;
    DString subpath;
    SplitProgramPath(path.str(), fileNameText, subpath);
    const char* fileName = fileNameText.str();
    PackageUrl url;
    url.nameSpace = "korvane";
    url.name = "korvane";
    url.version = kFamilyRelease;
    url.subpath = subpath;
    url.qualifiers.append("arch");
    url.qualifiers.append("x64");
    url.qualifiers.append("os");
    url.qualifiers.append("windows");
    DString purl;
    // The result is the package URL: pkg:generic/ns/name@version?arch=x64&os=windows followed by
    // '#' and the subpath.
    url.format(purl);

    DString fullDescription(description ? description : "");
    if (!IsBlank(detail)) {
        fullDescription.append(" (");
        fullDescription.append(detail);
        fullDescription.append(')');
    }
    SbomComponent fields{};
    fields.name = fileName;
    fields.fileName = fileName;
    fields.type = "file";
    fields.description = fullDescription.str();
    fields.version = kFamilyRelease;
    fields.licenseName = "Korvane License";
    fields.licenseUrl = kMakerLicenseUrl;
    fields.supplierName = kMakerName;
    fields.supplierUrl = kMakerWebSite;
    fields.purl = purl.str();
    return addComponent(fields, -1);
}

void CComponentInventory::addMakerNotice()
{
    annotate("This bill of materials lists the components of a Korvane product as built by its maker.",
             kMakerName);
}

void CComponentInventory::annotate(const char* text, const char* organization)
{
    // Annotations always attach to the first component created; an empty inventory gets none.
    if (components_.count() > 0)
        addAnnotation(components_[0], organization, kMakerWebSite, text);
}

void CComponentInventory::addAnnotation(SbomComponent* subject, const char* organizationName,
                                        const char* organizationUrl, const char* text)
{
    // A subject without a reference gets one from its name and index, such as "tool.exe-0", made
    // unique.
    if (IsBlank(subject->bomRef)) {
        DString base(subject->name);
        base.append('-');
        base.append(static_cast<int>(subject->index));
        subject->bomRef = uniqueBomRef(base.str(), subject);
    }
    auto* annotation = reinterpret_cast<SbomAnnotation*>(arena_.allocateAligned(sizeof(SbomAnnotation)));
    annotation->subject = subject->bomRef;
    annotation->organizationName = copyText(organizationName);
    annotation->organizationUrl = copyText(organizationUrl);
    annotation->annotationText = copyText(text);
    annotations_.append(annotation);
}

void CComponentInventory::writeText(DString& out) const
{
    DArray<int32> levels(components_.count() > 0 ? components_.count() : 1);
    for (int i = 0; i < components_.count(); ++i) {
        const SbomComponent& t = *components_[i];
        const int parent = t.parentIndex;
        // The level is derived in index order as in copyFrom, with 4 spaces of indent per level.
        const int32 level = parent >= 0 && parent < i ? *levels.itemOrDefault(parent) + 1 : 0;
        *levels.at(i) = level;
        for (int b = 0; b < 4 * level; ++b)
            out.append(' ');
        out.append('[');
        out.append(i);
        out.append("] ");
        out.append(t.name);
        out.append(' ');
        if (!IsBlank(t.type)) {
            out.append('(');
            out.append(t.type);
            out.append(") ");
        }
        if (!IsBlank(t.fileName)) {
            out.append(t.fileName);
            out.append(' ');
        }
        if (!IsBlank(t.description)) {
            out.append('(');
            out.append(t.description);
            out.append(") ");
        }
        t.version.format(out);
        out.append(" Supplier: ");
        out.append(t.supplierName);
        out.append(" (");
        out.append(t.supplierUrl);
        out.append(") License: ");
        out.append(t.licenseName);
        out.append(' ');
        out.append(t.licenseId);
        out.append(" (");
        out.append(t.licenseUrl);
        out.append(')');
        if (t.parentIndex >= 0) {
            out.append(" parent: ");
            out.append(static_cast<int>(t.parentIndex));
        }
        out.append('\n');
    }
}

void CopySizedRecord(void* target, const void* source, int defaultSize)
{
    int32 ownSize;
    int32 sourceSize;
    // The first int32 of each record is its own size, with 0 meaning defaultSize. The smaller size
    // is copied, so a 40-byte target taking a 56-byte source gets 40 bytes. The target's size
    // field is then put back.
    std::memcpy(&ownSize, target, sizeof ownSize);
    int32 targetSize = ownSize;
    std::memcpy(&sourceSize, source, sizeof sourceSize);
    if (targetSize == 0)
        targetSize = defaultSize;
    if (sourceSize == 0)
        sourceSize = defaultSize;
    const int32 size = targetSize < sourceSize ? targetSize : sourceSize;
    if (size > 0)
        std::memmove(target, source, static_cast<size_t>(size));
    std::memcpy(target, &ownSize, sizeof ownSize);
}

bool WriteComponentInventory(DString& out, const SbomInventoryHeader& source, int format)
{
    CComponentInventory inventory;
    // With -1, the first source component starts a new top-level tree.
    if (!inventory.copyFrom(source, -1))
        return false;
    inventory.addMakerNotice();
    // Format 0 is plain text and 1 is CycloneDX. Any other value writes nothing and still returns
    // true.
    if (format == 0)
        inventory.writeText(out);
    else if (format == 1)
        return inventory.writeCycloneDx(out);
    return true;
}
