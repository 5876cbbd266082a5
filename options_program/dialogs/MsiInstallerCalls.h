/*
 * Adapts CMsiInstaller to InstallerCalls by forwarding each call one to one. The dialog and the
 * tests see the same interface, while the real installer keeps its own state.
 */
#pragma once
// The upgrade dialog's calls on a package installer object (the process's one by default).

#include "InstallerCalls.h"
#include "MsiInstaller.h"

class MsiInstallerCalls : public InstallerCalls {
public:
    explicit MsiInstallerCalls(CMsiInstaller& installer) : installer_(installer) {}

    void DetectInstalledProducts() override { installer_.DetectInstalledProducts(); }
    bool IsBusy() const override { return installer_.IsBusy(); }
    bool CanUpgrade() const override { return installer_.CanUpgrade(); }
    bool CanUninstall() const override { return installer_.CanUninstall(); }
    // Both texts are returned as DString values built from get() on every poll.
    DString InstalledVersionsText() const override { return installer_.installedVersionsText.get(); }
    DString StatusText() const override { return installer_.statusText.get(); }
    void SetExtraArguments(const char* text) override { installer_.SetExtraArguments(text); }
    bool StartUpgrade() override { return installer_.StartUpgrade(); }
    bool StartUninstall() override { return installer_.StartUninstall(); }

private:
    CMsiInstaller& installer_;
};
