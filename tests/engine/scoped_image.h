// An engine image that frees itself, with direct access to its pixels for
// the engine's own tests. Rows are engine rows (0 at the bottom).
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "image_store.h"
#include "ruvel/engine.h"

class Image {
public:
    Image(int32_t width, int32_t height, uint8_t fill = 255)
        : handle_(RVCreateImage(width, height)) {
        if (img().pixels && fill != 255) std::fill_n(img().pixels.get(), img().byteCount(), fill);
    }
    ~Image() { RVFreeImage(handle_); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    RVImageHandle handle() const { return handle_; }
    rv::EngineImage& img() const { return *rv::findImage(handle_); }
    int32_t stride() const { return img().stride; }
    int32_t height() const { return img().height; }
    uint8_t& at(int x, int y) const { return img().row(y)[x]; }
    std::vector<uint8_t> bytes() const {
        if (!img().pixels) return {};
        return {img().pixels.get(), img().pixels.get() + img().byteCount()};
    }
    void fillRandom(std::mt19937& rng) const {
        for (std::size_t i = 0; i < img().byteCount(); ++i)
            img().pixels[i] = static_cast<uint8_t>(rng());
    }

private:
    RVImageHandle handle_;
};
