/*
 * Buffers one paint pass. The constructor makes a memory DC with a bitmap the size of the target's
 * clip box. Drawing goes to dc(), and the destructor copies the bitmap back in one blit. If any
 * step fails, dc() returns the target itself and nothing is copied. ExecuteDrawList paints fills
 * and texts on whichever DC it is given.
 */
#include "ui/win32/offscreen_surface.h"

OffscreenSurface::OffscreenSurface(HDC target) : target_(target) {
    if (GetDeviceCaps(target, TECHNOLOGY) == DT_RASPRINTER) return;
    GetClipBox(target, &area_);
    const int width = area_.right - area_.left;
    const int height = area_.bottom - area_.top;
    if (width <= 0 || height <= 0) return;
    memory_.reset(CreateCompatibleDC(target));
    if (!memory_) return;
    bitmap_.reset(CreateCompatibleBitmap(target, width, height));
    if (!bitmap_) return;
    selected_.emplace(memory_.get(), bitmap_.get());
    // Moves the logical origin to the clip box's corner so that target coordinates land in the
    // bitmap: with a clip box from (10,20) to (110,60), a fill at x=10 goes to bitmap column 0.
    SetWindowOrgEx(memory_.get(), area_.left, area_.top, nullptr);
}

OffscreenSurface::~OffscreenSurface() {
    if (selected_)
        BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
               memory_.get(), area_.left, area_.top, SRCCOPY);
    // Then the bitmap is selected out, and the bitmap and the DC deleted.
}

void ExecuteDrawList(HDC dc, const DrawList& ops) {
    // Transparent mode stops each text from painting a background box over the fills beneath it.
    SetBkMode(dc, TRANSPARENT);
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::fill) {
            const RECT rect{op.left, op.top, op.right, op.bottom};
            // The brush is created per fill and released at the end of each iteration.
            const OwnedBrush brush(CreateSolidBrush(RGB(op.colour.r, op.colour.g, op.colour.b)));
            FillRect(dc, &rect, brush.get());
        } else {
            TextOutA(dc, op.left, op.top, op.text.data(), int(op.text.size()));
        }
    }
}
