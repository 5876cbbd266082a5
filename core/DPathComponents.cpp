// Splitting a path into its root and components.
#include "DPathComponents.h"

DPathComponents::DPathComponents(const char* path) : DStringList(static_cast<ptrdiff_t>(128), 8)
{
    DString rest(path);
    // Unifying separators first lets getRoot and appendTokens look only for backslashes.
    rest.convertSlashes('\\');
    DString root;
    rest.getRoot(root);
    // The root is cut off first, so appendTokens sees only the components after it.
    rest.remove(0, root.length());
    if (!root.isEmpty()) {
        root.getRootNoSeparator(root);
        if (root.length() == 1) {
            rooted = true;
        } else {
            append(root.str());
            hasRootItem = true;
        }
    }
    appendTokens(rest.str(), '\\', false);
}
