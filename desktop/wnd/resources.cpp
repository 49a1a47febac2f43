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

const IconImage *IconResource::ImageToFit(int pixels) const
{
   // Whether size a suits the room better than size b: one that fits beats one
   // that does not; of two that fit the larger, of two that do not the smaller.
   auto better = [pixels](int a, int b) {
      if ((a <= pixels) != (b <= pixels)) return a <= pixels;
      return a <= pixels ? a > b : a < b;
   };
   const IconImage *chosen = nullptr;
   for (const IconImage &image : images)
      if (!chosen || better(image.size, chosen->size)) chosen = &image;
   return chosen ? ImageOfSize(chosen->size) : nullptr;
}

const DialogTemplate *ResourceModule::FindDialog(UINT id) const { return FindById(dialogs, id); }
const StringResource *ResourceModule::FindString(UINT id) const { return FindById(strings, id); }
const IconResource *ResourceModule::FindIcon(UINT id) const { return FindById(icons, id); }

} // namespace wnd
