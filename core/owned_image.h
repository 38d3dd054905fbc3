// An engine image owned by one object: freed when its owner goes, moved but
// never copied. Every engine call takes the handle through get().
#pragma once

#include <cstdint>
#include <utility>

#include "ruvel/engine.h"

namespace ruvel {

class OwnedImage {
public:
    OwnedImage() = default;
    // Takes over `handle` (0: owns nothing).
    explicit OwnedImage(RVImageHandle handle) noexcept : handle_(handle) {}
    // A new white image, or an empty owner when the engine refuses it.
    static OwnedImage create(int32_t width, int32_t height) {
        return OwnedImage(RVCreateImage(width, height));
    }
    ~OwnedImage() { reset(); }

    OwnedImage(OwnedImage&& other) noexcept : handle_(other.release()) {}
    OwnedImage& operator=(OwnedImage&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;

    RVImageHandle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != 0; }
    // Hands the image over: the caller frees it from now on.
    RVImageHandle release() noexcept { return std::exchange(handle_, 0); }
    // Frees the image held, then holds `handle`.
    void reset(RVImageHandle handle = 0) noexcept {
        const RVImageHandle old = std::exchange(handle_, handle);
        if (old != 0 && old != handle) RVFreeImage(old);
    }

private:
    RVImageHandle handle_ = 0;
};

}  // namespace ruvel
