/*
 * Encodes the pairs with toQuery; five items count as three pairs.
 */
#include "FormData.h"

int BuildFormData(DString& out, const DStringList& pairs)
{
    pairs.toQuery(out);
    return (pairs.count() + 1) / 2;
}
