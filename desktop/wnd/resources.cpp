#include "resources.h"

#include <algorithm>

namespace wnd {

namespace {
template <class Item>
const Item *FindById(const std::vector<Item> &items, UINT id)
{
   auto found = std::find_if(items.begin(), items.end(), [id](const Item &item) { return item.id == id; });
   return found == items.end() ? nullptr : &*found;
}
} // namespace

const IconImage *IconResource::ImageOfSize(int size) const
{
   const IconImage *deepest = nullptr;
   for (const IconImage &image : images)
      if (image.size == size && (!deepest || image.bitsPerPixel > deepest->bitsPerPixel)) deepest = &image;
   return deepest;
}

const DialogTemplate *ResourceModule::FindDialog(UINT id) const { return FindById(dialogs, id); }
const StringResource *ResourceModule::FindString(UINT id) const { return FindById(strings, id); }
const IconResource *ResourceModule::FindIcon(UINT id) const { return FindById(icons, id); }

} // namespace wnd
