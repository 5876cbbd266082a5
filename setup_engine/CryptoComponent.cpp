/*
 * Builds one inventory component that describes the reduced Crypto++ build, including its version
 * and the list of its source files. Each module's static registration object runs
 * RegisterCryptoModule during start-up. That call completes the node's file name and pushes the
 * node onto a process-wide list that FirstCryptoModule exposes. AddCryptoComponent walks that list
 * to write the description. GithubPackageUrl builds the package URL, and the version comes from
 * the Crypto++ headers when the build has them.
 */
#include "CryptoComponent.h"

#include <cstring>

// The version of the Crypto++ headers the build compiles against; a build without them (the
// host's) knows no version.
#if __has_include(<cryptopp/config_ver.h>)
#include <cryptopp/config_ver.h>
#endif

namespace {

// This is constant-initialised to null, so within this file it is already in place before any
// registration object's dynamic initialisation pushes onto it.
CryptoModuleNode* gFirstModule = nullptr;

} // namespace

void RegisterCryptoModule(CryptoModuleNode& node)
{
    // The check requires room for "cpp" plus its terminator: length + 4 must be at most 32.
    // Example: "sha." has length 4, so the call writes "cpp\0" at bytes 4 to 7, and length becomes
    // 7, the length of "sha.cpp".
    if (node.length >= 0 && node.length + 3 < static_cast<int64>(sizeof node.name)) {
        std::memcpy(node.name + node.length, "cpp", 4);
        node.length += 3;
    }
    // Pushing in front keeps registration O(1), but it leaves the list newest first.
    node.next = gFirstModule;
    gFirstModule = &node;
}

const CryptoModuleNode* FirstCryptoModule()
{
    return gFirstModule;
}

const char* GithubPackageUrl::format(const char* versionText)
{
    text = "pkg:github/";
    text.append(owner);
    text.append('/');
    text.append(repository);
    // Only the owner and repository are lower-cased; the version appended after this keeps its
    // case, such as "CRYPTOPP_8_7_0".
    text.toLowerAscii();
    if (versionText && !DString(versionText).isBlank()) {
        text.append('@');
        text.append(versionText);
    }
    return text.str();
}

const char* GithubPackageUrl::formatWithTag(const char* prefix, const char* separator, int parts)
{
    DString tag(prefix ? prefix : "");
    tag.append(major);
    tag.append(separator);
    tag.append(minor);
    // With parts 2 and third 0 the tag stops after the minor number, for example "CRYPTOPP_8_7".
    if (third != 0 || parts > 2) {
        tag.append(separator);
        tag.append(third);
    }
    return format(tag.str());
}

SbomComponent* AddCryptoComponent(CComponentInventory& inventory, int parentIndex)
{
    DString description("Crypto++ subset limited to RC4 40-bit and SHA and MD5 hashing.");
    description.append(" Subset #includes these cpp modules: ");
    // The list is newest first, so the modules of this file appear as "sha.cpp, rdtables.cpp, …,
    // allocate.cpp".
    for (const CryptoModuleNode* node = FirstCryptoModule(); node; node = node->next) {
        description.append(node->name);
        if (node->next)
            description.append(", ");
    }
    GithubPackageUrl url;
    url.owner = "weidai11";
    url.repository = "cryptopp";
    // The record is zeroed, so every field not set below stays null or 0. The blank type is
    // written as "library".
    SbomComponent fields{};
#ifdef CRYPTOPP_VERSION
    // CRYPTOPP_VERSION is major, minor and revision as three decimal digits (870 is 8.7.0).
    url.major = CRYPTOPP_VERSION / 100;
    // For 870 this gives 870 / 10 = 87, and 87 % 10 = 7.
    url.minor = CRYPTOPP_VERSION / 10 % 10;
    // For 870 this gives 0, but parts 3 still writes it, so the tag is "CRYPTOPP_8_7_0".
    url.third = CRYPTOPP_VERSION % 10;
    url.hasVersion = true;
    url.formatWithTag("CRYPTOPP_", "_", 3);
    fields.version = {static_cast<int32>(url.major), static_cast<int32>(url.minor), static_cast<int32>(url.third), 0, 1};
#else
    // Without a version the URL has no "@" part, and fields.version stays zero with hasVersion 0.
    url.format(nullptr);
#endif
    fields.name = "Crypto++ subset";
    fields.description = description.str();
    // These pointers point into the local strings description and url.text, so they are valid only
    // while this function runs.
    fields.purl = url.text.str();
    fields.licenseId = "BSL-1.0";
    fields.licenseUrl = "https://www.cryptopp.com/License.txt";
    fields.supplierName = "Wei Dai";
    fields.supplierUrl = "https://www.cryptopp.com";
    // Returns null, with nothing added, when the parent already has kMaxComponentNesting
    // ancestors.
    return inventory.addComponent(fields, parentIndex);
}

// The source files of the reduced Crypto++ build, registered in the build's static-initialisation
// order (each registration goes first in the list, so it reads from sha.cpp back).
namespace {

struct CryptoModuleRegistration {
    explicit CryptoModuleRegistration(CryptoModuleNode& node) { RegisterCryptoModule(node); }
};

// sizeof(#base) counts the terminator, so it equals the length of "base." (sizeof("md5") is 4, the
// same as the length of "md5.").
#define KRV_CRYPTO_MODULE(base)                                                         \
    CryptoModuleNode gModule_##base = {#base ".", sizeof(#base), nullptr};             \
    const CryptoModuleRegistration gRegistration_##base(gModule_##base);

// Registrations run in this order, so allocate is pushed first and ends last in the list.
KRV_CRYPTO_MODULE(allocate)
KRV_CRYPTO_MODULE(arc4)
KRV_CRYPTO_MODULE(cryptlib)
KRV_CRYPTO_MODULE(filters)
KRV_CRYPTO_MODULE(fips140)
KRV_CRYPTO_MODULE(iterhash)
KRV_CRYPTO_MODULE(md5)
KRV_CRYPTO_MODULE(misc)
KRV_CRYPTO_MODULE(modes)
KRV_CRYPTO_MODULE(mqueue)
KRV_CRYPTO_MODULE(queue)
KRV_CRYPTO_MODULE(rdtables)
KRV_CRYPTO_MODULE(sha)

} // namespace
