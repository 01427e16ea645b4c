#include "ui/win32/offscreen_surface.h"

OffscreenSurface::OffscreenSurface(HDC target) : target_(target) {
    if (GetDeviceCaps(target, TECHNOLOGY) == DT_RASPRINTER) return;
    GetClipBox(target, &area_);
    const int width = area_.right - area_.left;
    const int height = area_.bottom - area_.top;
    if (width <= 0 || height <= 0) return;
    memory_ = CreateCompatibleDC(target);
    if (!memory_) return;
    bitmap_ = CreateCompatibleBitmap(target, width, height);
    if (!bitmap_) {
        DeleteDC(memory_);
        memory_ = nullptr;
        return;
    }
    oldBitmap_ = SelectObject(memory_, bitmap_);
    SetWindowOrgEx(memory_, area_.left, area_.top, nullptr);
}

OffscreenSurface::~OffscreenSurface() {
    if (!memory_) return;
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, memory_,
           area_.left, area_.top, SRCCOPY);
    SelectObject(memory_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
}

void ExecuteDrawList(HDC dc, const DrawList& ops) {
    SetBkMode(dc, TRANSPARENT);
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::fill) {
            const RECT rect{op.left, op.top, op.right, op.bottom};
            HBRUSH brush = CreateSolidBrush(RGB(op.colour.r, op.colour.g, op.colour.b));
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        } else {
            TextOutA(dc, op.left, op.top, op.text.data(), int(op.text.size()));
        }
    }
}
