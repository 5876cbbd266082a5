#pragma once
// The component note of the reduced Crypto++ build: each of its source files registers its name in
// a process-wide list at start-up, and AddCryptoComponent adds the build as one component.

#include "ComponentInventory.h"

struct CryptoModuleNode {
    char name[32]; // "sha." before registration, "sha.cpp" after
    int64 length;
    CryptoModuleNode* next;
};

// Appends "cpp" to node's name and puts the node first in the module list.
void RegisterCryptoModule(CryptoModuleNode& node);
// The first node of the list (the last registered), null before any registration.
const CryptoModuleNode* FirstCryptoModule();

// Adds the Crypto++ component under components[parentIndex] (top level for an invalid index).
SbomComponent* AddCryptoComponent(CComponentInventory& inventory, int parentIndex);

// A "pkg:github/" package URL.
struct GithubPackageUrl {
    DString owner;
    DString repository;
    uint32 major = 0;
    uint32 minor = 0;
    uint32 third = 0;
    uint32 fourth = 0;
    bool hasVersion = false;
    DString text;

    // text = "pkg:github/owner/repository" in lower case, then "@" and versionText when it is not
    // blank. Returns text.
    const char* format(const char* versionText);
    // format of the tag prefix + major + separator + minor, then separator + third when third is
    // not 0 or parts is above 2.
    const char* formatWithTag(const char* prefix, const char* separator, int parts);
};
