// The CycloneDX 1.5 JSON form of the component inventory.
#include "ComponentInventory.h"
#include "JsonDocument.h"
#include "ModuleIdentity.h"
#include "TextCompare.h"

void CJsonDocument::writeComponent(JsonNode* object, const SbomComponent& component)
{
    // The format requires a name: it is written also when blank.
    addTextMember(object, "name", component.name);
    addStringMember(object, "description", component.description);
    DString version;
    if (!IsBlank(component.versionText))
        version = component.versionText;
    else
        component.version.format(version);
    addStringMember(object, "version", version.str());
    addStringMember(object, "cpe", component.cpe);
    addStringMember(object, "purl", component.purl);
    JsonNode* supplier = addObjectMember(object, "supplier");
    addStringMember(supplier, "name", component.supplierName);
    if (!IsBlank(component.supplierUrl))
        addStringElement(addArrayMember(supplier, "url"), component.supplierUrl);
    addTextMember(object, "type", IsBlank(component.type) ? "library" : component.type);
    addStringMember(object, "bom-ref", component.bomRef);
    // A licence names either an SPDX id or a name (the id wins); without either the list is empty.
    JsonNode* licenses = addArrayMember(object, "licenses");
    const bool hasId = !IsBlank(component.licenseId);
    if (hasId || !IsBlank(component.licenseName)) {
        JsonNode* license = addObjectMember(addObjectElement(licenses), "license");
        if (hasId)
            addStringMember(license, "id", component.licenseId);
        else
            addStringMember(license, "name", component.licenseName);
        addStringMember(license, "url", component.licenseUrl);
    }
    if (component.firstChild) {
        JsonNode* children = addArrayMember(object, "components");
        for (const SbomComponent* child = component.firstChild; child; child = child->next)
            writeComponent(addObjectElement(children), *child);
    }
}

void CJsonDocument::writeAnnotation(JsonNode* object, const SbomAnnotation& annotation)
{
    addStringElement(addArrayMember(object, "subjects"), annotation.subject);
    addTextMember(object, "text", annotation.annotationText);
    DString now;
    AppendUtcTimestamp(now);
    addTextMember(object, "timestamp", now.str());
    JsonNode* organization = addObjectMember(addObjectMember(object, "annotator"), "organization");
    addTextMember(organization, "name", annotation.organizationName);
    if (!IsBlank(annotation.organizationUrl))
        addStringElement(addArrayMember(organization, "url"), annotation.organizationUrl);
}

// The deepest component's innermost container (its licence object) stays within the printer's
// limit: root, then an array and an object per nesting level, then three containers of its own
// (the licences array, its element and the licence object).
static_assert(1 + 2 * (kMaxComponentNesting + 1) + 3 < kMaxJsonDepth, "every inventory prints whole");

bool CComponentInventory::writeCycloneDx(DString& out) const
{
    CJsonDocument document;
    JsonNode* root = document.newNode(kJsonObject);
    document.addTextMember(root, "bomFormat", "CycloneDX");
    DString uuid;
    // Without a UUID the optional serial number is left out rather than written malformed.
    if (AssignNewUuid(uuid)) {
        DString serial("urn:uuid:");
        serial.append(uuid);
        document.addTextMember(root, "serialNumber", serial.str());
    }
    document.addTextMember(root, "specVersion", "1.5");
    document.addNumberMember(root, "version", 1);
    JsonNode* metadata = document.addObjectMember(root, "metadata");
    DString now;
    AppendUtcTimestamp(now);
    document.addTextMember(metadata, "timestamp", now.str());
    JsonNode* components = nullptr;
    if (head_) {
        SbomComponent alone = *head_;
        alone.next = nullptr;
        alone.firstChild = nullptr;
        document.writeComponent(document.addObjectMember(metadata, "component"), alone);
        components = document.addArrayMember(root, "components");
        for (const SbomComponent* child = head_->firstChild; child; child = child->next)
            document.writeComponent(document.addObjectElement(components), *child);
        for (const SbomComponent* top = head_->next; top; top = top->next)
            document.writeComponent(document.addObjectElement(components), *top);
    } else {
        document.addArrayMember(root, "components");
    }
    if (annotations_.count() > 0) {
        JsonNode* list = document.addArrayMember(root, "annotations");
        for (int i = 0; i < annotations_.count(); ++i)
            document.writeAnnotation(document.addObjectElement(list), *annotations_[i]);
    }
    if (!document.print(root))
        return false;
    out = document.output();
    return true;
}
