#pragma once
// The component inventory: the software components of a deliverable as a tree, written as a text
// listing or as a CycloneDX 1.5 JSON bill of materials. SbomComponent and the inventory's header
// are exchange records with a fixed layout; everything an inventory holds lives in its arena and
// goes with the inventory.

#include "CMemAllocator.h"
#include "DArray.h"
#include "DString.h"
#include "DStringList.h"

#include <cstddef>

struct SbomVersion {
    int32 major;
    int32 minor;
    int32 third;
    int32 fourth;
    uint8 hasVersion;

    // Appends major.minor[.third][.fourth] (third and fourth only when not 0), or a single blank
    // without a version. Returns out's text.
    const char* format(DString& out) const;
};

struct SbomComponent {
    int32 structSize;
    SbomVersion version;
    const char* versionText; // written instead of the numbers when not blank
    const char* name;
    const char* purl;
    const char* cpe;
    const char* fileName; // the text listing only
    const char* description;
    const char* licenseName;
    const char* licenseId;
    const char* licenseUrl;
    const char* supplierName;
    const char* supplierUrl;
    const char* type; // "library" when blank
    const char* bomRef;
    int32 index;
    int32 parentIndex; // -1 at the top level
    SbomComponent* next;
    SbomComponent* firstChild;
    char reserved[16];
};
#if KRV_POINTERS_64
static_assert(sizeof(SbomComponent) == 168, "exchange record layout");
static_assert(offsetof(SbomComponent, versionText) == 24 && offsetof(SbomComponent, index) == 128 &&
                  offsetof(SbomComponent, next) == 136 && offsetof(SbomComponent, reserved) == 152,
              "exchange record layout");
#else
static_assert(sizeof(SbomComponent) == 108, "exchange record layout");
static_assert(offsetof(SbomComponent, versionText) == 24 && offsetof(SbomComponent, index) == 76 &&
                  offsetof(SbomComponent, next) == 84 && offsetof(SbomComponent, reserved) == 92,
              "exchange record layout");
#endif

struct SbomAnnotation {
    const char* subject; // bom-ref of the annotated component
    const char* organizationName;
    const char* organizationUrl;
    const char* annotationText;
};

// The header other code reads an inventory through.
struct SbomInventoryHeader {
    int32 structSize;
    char tag[4]; // "sbom"
    char reserved[88];
    SbomComponent* first;
    SbomComponent** components;
    int32 count;
    char reserved2[4];
};
#if KRV_POINTERS_64
static_assert(sizeof(SbomInventoryHeader) == 120 && offsetof(SbomInventoryHeader, first) == 96 &&
                  offsetof(SbomInventoryHeader, count) == 112,
              "exchange header layout");
#else
static_assert(sizeof(SbomInventoryHeader) == 112 && offsetof(SbomInventoryHeader, first) == 96 &&
                  offsetof(SbomInventoryHeader, count) == 104,
              "exchange header layout");
#endif

// A "pkg:generic/" package URL.
struct PackageUrl {
    DString nameSpace;
    DString name;
    SbomVersion version{};
    DString subpath;
    DStringList qualifiers; // key, value, key, value ...

    void format(DString& out) const;
};

// The most ancestors a component may have: deeper additions and copies are refused, so that every
// inventory can be written whole.
const int kMaxComponentNesting = 24;

class CComponentInventory {
public:
    CComponentInventory();
    CComponentInventory(const CComponentInventory&) = delete;
    CComponentInventory& operator=(const CComponentInventory&) = delete;

    // A zeroed component at the end of the all-components array, not yet in the tree.
    SbomComponent* newComponent();
    // A component with the texts of fields: the newest child of components[parentIndex] when
    // that index is valid, else the last top-level component. Null, with nothing added, when the
    // parent already has kMaxComponentNesting ancestors.
    SbomComponent* addComponent(const SbomComponent& fields, int parentIndex);
    // Copies the version and the texts of fields into target (arena copies); a bom-ref that
    // another component already has gets a suffix "-2", "-3" ... so that references stay unique.
    void setComponent(SbomComponent* target, const SbomComponent& fields);
    // Adds every component of source (with its tree); source's first component goes under
    // components[attachIndex] when that index is valid. false, with nothing added, when a copied
    // component would have more than kMaxComponentNesting ancestors.
    bool copyFrom(const SbomInventoryHeader& source, int attachIndex);
    // The compiler's run-time libraries at the top level; in a mingw-w64 build the threads library
    // is its child, without a licence (none is recorded for it).
    SbomComponent* addCompilerComponent();
    SbomComponent* addProgramComponent(const char* description, const void* addressInModule, const char* detail);
    // The maker's notice on the first component.
    void addMakerNotice();
    // An annotation on components[0]; nothing without a component.
    void annotate(const char* text, const char* organization);
    // An annotation on subject, which gets a unique bom-ref when it has none.
    void addAnnotation(SbomComponent* subject, const char* organizationName, const char* organizationUrl,
                       const char* text);

    void writeText(DString& out) const;
    // Replaces out by the CycloneDX document; false, with out unchanged, when it cannot be written
    // whole.
    bool writeCycloneDx(DString& out) const;

    const SbomInventoryHeader& header() const { return header_; }
    int count() const { return components_.count(); }
    SbomComponent* component(int index) { return index >= 0 && index < count() ? components_[index] : nullptr; }
    const SbomComponent* firstTopLevel() const { return head_; }
    int annotationCount() const { return annotations_.count(); }
    const SbomAnnotation* annotation(int index) const { return annotations_[index]; }

private:
    const char* copyText(const char* text);
    void appendTopLevel(SbomComponent* component);
    void attachChild(SbomComponent* parent, SbomComponent* child);
    bool isBomRefTaken(const char* bomRef, const SbomComponent* except) const;
    const char* uniqueBomRef(const char* base, const SbomComponent* owner);
    void syncHeader();
    // The number of ancestors of component.
    int nestingOf(const SbomComponent* component) const;

    SbomInventoryHeader header_;
    DArray<SbomComponent*> components_;
    DArray<SbomAnnotation*> annotations_;
    CMemAllocator arena_;
    SbomComponent* tail_ = nullptr;
    SbomComponent* head_ = nullptr;
};

// fileName = the path's last component; subpath = the folder's last component, "/" and the file
// name, where a folder named "viewers" is given as its parent's name followed by "/viewers".
void SplitProgramPath(const char* path, DString& fileName, DString& subpath);

// Copies min(target size, source size) bytes (a record's leading int32; 0 counts as defaultSize)
// and keeps the target's own size field.
void CopySizedRecord(void* target, const void* source, int defaultSize);

// Format 0 appends the text listing of a private copy of source with the maker's notice;
// format 1 replaces out by its CycloneDX document; other formats write nothing. false, with out
// unchanged, when source nests deeper than kMaxComponentNesting.
bool WriteComponentInventory(DString& out, const SbomInventoryHeader& source, int format);

// The maker and release texts of the inventory.
extern const char kMakerName[];
extern const char kMakerWebSite[];
extern const char kMakerLicenseUrl[];
extern const SbomVersion kFamilyRelease;
