#pragma once
// Flicker-free painting of an owner-drawn button: everything is drawn into an
// off-screen bitmap the size of the target's clip box, in the target's
// coordinates, and copied to the screen in one BitBlt when the surface goes.
// The surface is not cleared: the drawing must cover the whole area.
#include <windows.h>

#include <optional>

#include "ui/draw_ops.h"
#include "ui/win32/owned.h"

class OffscreenSurface {
public:
    explicit OffscreenSurface(HDC target);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Where to draw: the off-screen context, or the target itself when no
    // bitmap could be made (a printer context, or out of resources).
    HDC dc() const { return selected_ ? memory_.get() : target_; }

private:
    HDC target_;
    RECT area_{};
    OwnedMemoryDc memory_;
    OwnedBitmap bitmap_;
    std::optional<SelectedObject> selected_;  // the bitmap in the memory DC
};

// Executes the drawing steps in order: solid fills, and texts drawn
// transparently in the context's default font and colour.
void ExecuteDrawList(HDC dc, const DrawList& ops);
