#pragma once
// Owning wrappers for the Win32 and COM resources of the plug-in's windows:
// each releases what it holds in its destructor, so no cleanup is written by
// hand and an early return leaks nothing. Move-only.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <utility>

// A handle with one way to let it go: a window, an event, a GDI object, an icon.
template <class Handle, auto Release, Handle kNone = Handle{}>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, kNone));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != kNone; }
    void reset(Handle handle = kNone) {
        if (handle_ != kNone) Release(handle_);
        handle_ = handle;
    }
    Handle release() { return std::exchange(handle_, kNone); }

private:
    Handle handle_ = kNone;
};

namespace owned_detail {
inline void DestroyWindowHandle(HWND window) { DestroyWindow(window); }
inline void CloseKernelHandle(HANDLE handle) { CloseHandle(handle); }
inline void DeleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void DeleteMemoryDc(HDC dc) { DeleteDC(dc); }
inline void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }
}  // namespace owned_detail

using OwnedWindow = Owned<HWND, owned_detail::DestroyWindowHandle>;
using OwnedEvent = Owned<HANDLE, owned_detail::CloseKernelHandle>;
using OwnedBrush = Owned<HBRUSH, owned_detail::DeleteGdiObject>;
using OwnedBitmap = Owned<HBITMAP, owned_detail::DeleteGdiObject>;
using OwnedMemoryDc = Owned<HDC, owned_detail::DeleteMemoryDc>;
using OwnedIcon = Owned<HICON, owned_detail::DestroyIconHandle>;

// An object selected into a DC for a scope: the one it replaced goes back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// One reference to a COM interface.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Where a function stores a new reference; drops the one held.
    Interface** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

private:
    Interface* p_ = nullptr;
};

// A VARIANT that is cleared when it goes.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    static Variant Long(long value) {
        Variant v;
        v.value_.vt = VT_I4;
        v.value_.lVal = value;
        return v;
    }
    // Takes the string over.
    static Variant String(BSTR text) {
        Variant v;
        v.value_.vt = VT_BSTR;
        v.value_.bstrVal = text;
        return v;
    }
    Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }

    VARIANT* get() { return &value_; }
    const VARIANT& value() const { return value_; }

private:
    VARIANT value_;
};

// A BSTR that is freed when it goes.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(BSTR text) : text_(text) {}
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return text_; }
    BSTR* put() {
        SysFreeString(text_);
        text_ = nullptr;
        return &text_;
    }
    BSTR release() { return std::exchange(text_, nullptr); }

private:
    BSTR text_ = nullptr;
};

// The calling thread in a single-threaded COM apartment for a scope. Left
// as it is (no CoUninitialize) when `Keep()` was called: a thread that ends
// during the library's unload lets its exit tear the apartment down, since
// CoUninitialize may free libraries, which needs the loader lock.
class ComApartment {
public:
    ComApartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (entered_ && !kept_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool entered() const { return entered_; }
    void Keep() { kept_ = true; }

private:
    bool entered_;
    bool kept_ = false;
};
