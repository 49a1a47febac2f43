// Message maps: each class lists, in its own source file, the messages and
// commands that its member functions handle, on top of its base class's map.
// An entry holds a thunk made from the handler's member pointer, so the
// handler's signature is checked when the map is compiled.
#ifndef WND_MESSAGE_MAP_H
#define WND_MESSAGE_MAP_H

#include <cstddef>
#include <type_traits>

#include "types.h"

class CCmdTarget;

struct MessageMapEntry {
   UINT message;
   UINT code; // WM_COMMAND only: the notification code
   UINT id;   // WM_COMMAND only: the control or command id
   LRESULT (*call)(CCmdTarget *target, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
   const MessageMap *base;
   const MessageMapEntry *entries;
   std::size_t count;

   template <std::size_t N>
   constexpr MessageMap(const MessageMap *baseMap, const MessageMapEntry (&table)[N])
      : base(baseMap), entries(table), count(N) {}
   constexpr explicit MessageMap(const MessageMap *baseMap) : base(baseMap), entries(nullptr), count(0) {}

   // The entry for a message (and, for WM_COMMAND, its code and id), searched
   // in this map and then in the base maps.
   const MessageMapEntry *Find(UINT message, WPARAM wParam) const;
};

namespace wnd::detail {

template <class Member> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> {
   using Class = C;
};

template <auto Handler>
LRESULT CallHandler(CCmdTarget *target, WPARAM wParam, LPARAM lParam)
{
   using Class = typename MemberOf<decltype(Handler)>::Class;
   auto *object = static_cast<Class *>(target);
   using H = decltype(Handler);
   if constexpr (std::is_same_v<H, void (Class::*)()>) {
      (object->*Handler)();
      return 0;
   } else if constexpr (std::is_same_v<H, void (Class::*)(UINT, LPARAM)>) {
      (object->*Handler)(UINT(wParam), lParam);
      return 0;
   } else if constexpr (std::is_same_v<H, HCURSOR (Class::*)()>) {
      return reinterpret_cast<LRESULT>((object->*Handler)());
   } else {
      static_assert(std::is_same_v<H, LRESULT (Class::*)(WPARAM, LPARAM)>, "unsupported handler signature");
      return (object->*Handler)(wParam, lParam);
   }
}

} // namespace wnd::detail

// A handler of a message: void(), void(UINT, LPARAM) for WM_SYSCOMMAND,
// HCURSOR() for WM_QUERYDRAGICON, or LRESULT(WPARAM, LPARAM).
template <auto Handler> constexpr MessageMapEntry OnMessage(UINT message)
{
   return {message, 0, 0, &wnd::detail::CallHandler<Handler>};
}

// A handler of WM_COMMAND from a menu, an accelerator or the dialog manager.
template <auto Handler> constexpr MessageMapEntry OnCommand(UINT id)
{
   return {WM_COMMAND, 0, id, &wnd::detail::CallHandler<Handler>};
}

// A handler of a click on the button `id` (WM_COMMAND with BN_CLICKED).
template <auto Handler> constexpr MessageMapEntry OnButtonClicked(UINT id)
{
   return {WM_COMMAND, BN_CLICKED, id, &wnd::detail::CallHandler<Handler>};
}

#endif
