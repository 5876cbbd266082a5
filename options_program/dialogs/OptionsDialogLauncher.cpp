// The options dialog, shown when the program is started without a switch; its "Check for
// Updates..." opens the update check dialog.
#include "ProgramDialogs.h"

#include "OptionsDialog.h"

int RunOptionsDialog()
{
    COptionsDialog::SetUpdateCheckRunner(&RunUpdateCheckDialog);
    COptionsDialog dialog;
    return static_cast<int>(dialog.DoModal());
}
