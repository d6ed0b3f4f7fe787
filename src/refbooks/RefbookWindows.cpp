/*
 * Builds each reference book window once; a window is declared, and so constructed, before any
 * window that takes a reference to it.
 */
#include "RefbookWindows.h"

RefbookWindows::RefbookWindows(AppContext& context)
    : products(context)
    , workers(context)
    , typeDialog(context)
    , types(context, typeDialog)
    , priceDialog(context, products, types)
    , norms(context)
    , operations(context, priceDialog, norms)
{
}
