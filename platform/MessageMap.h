#pragma once

// Message maps: each class that handles messages lists them in a table of its own, whose
// base is the table of its base class. The layer looks a message up from the most derived
// table to the root and calls the first handler that matches.

#include "WinMessages.h"

class CCmdTarget;

// One row of a message map: message, notification code, control id, and a function that
// calls the handler on the object with the message's parameters.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    LRESULT (*pfn)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

// A class's table and the function that gives its base class's table.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Root of everything that receives messages.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Calls the handler for message, code and id; false when no table lists it.
    bool DispatchMapped(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); } // the object's table
    static const AFX_MSGMAP* GetThisMessageMap();                                // the empty root table
};

namespace platform_detail {

template <class T> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> {
    using Class = C;
};

template <auto Handler> LRESULT CallVoid(CCmdTarget* target, WPARAM, LPARAM)
{
    using C = typename MemberOf<decltype(Handler)>::Class;
    (static_cast<C*>(target)->*Handler)();
    return 0;
}

template <auto Handler> LRESULT CallNotify(CCmdTarget* target, WPARAM, LPARAM lParam)
{
    using C = typename MemberOf<decltype(Handler)>::Class;
    LRESULT result = 0;
    (static_cast<C*>(target)->*Handler)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}

template <auto Handler> LRESULT CallQueryDragIcon(CCmdTarget* target, WPARAM, LPARAM)
{
    using C = typename MemberOf<decltype(Handler)>::Class;
    return reinterpret_cast<LRESULT>((static_cast<C*>(target)->*Handler)());
}

} // namespace platform_detail

// In the class: declares the class's table.
#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const AFX_MSGMAP* GetThisMessageMap();              \
    const AFX_MSGMAP* GetMessageMap() const override;

// In the source: opens the table of theClass, whose base table is baseClass's.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                     \
    {                                                                                   \
        using ThisClass [[maybe_unused]] = theClass;                                    \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Closes the table.
#define END_MESSAGE_MAP()                                                                \
        { 0, 0, 0, nullptr }                                                            \
        };                                                                              \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &messageMap;                                                             \
    }

// WM_COMMAND from the menu or accelerator command id: void memberFxn().
#define ON_COMMAND(id, memberFxn) \
    { WM_COMMAND, 0, static_cast<UINT>(id), &platform_detail::CallVoid<memberFxn> },

// BN_CLICKED of the push button id: void memberFxn().
#define ON_BN_CLICKED(id, memberFxn) \
    { WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), &platform_detail::CallVoid<memberFxn> },

// WM_NOTIFY with the code from the control id: void memberFxn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
    { WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), &platform_detail::CallNotify<memberFxn> },

// WM_PAINT: void OnPaint().
#define ON_WM_PAINT() { WM_PAINT, 0, 0, &platform_detail::CallVoid<&ThisClass::OnPaint> },

// WM_QUERYDRAGICON: HCURSOR OnQueryDragIcon().
#define ON_WM_QUERYDRAGICON() \
    { WM_QUERYDRAGICON, 0, 0, &platform_detail::CallQueryDragIcon<&ThisClass::OnQueryDragIcon> },
