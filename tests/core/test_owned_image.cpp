// The owner of an engine image: each image freed exactly once, whichever way
// ownership travels.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/owned_image.h"

namespace ruvel {
namespace {

// Whether the engine still knows the handle (a freed one reports no size).
bool alive(RVImageHandle h) {
    // Both start at zero, so a call that leaves them unset reads as a handle the engine no longer
    // knows.
    int32_t width = 0, height = 0;
    RVGetImageSize(h, &width, &height);
    return width > 0;
}

// Each case lets go of the first image one way, and then both owners leave scope; only release
// hands the image out, so only then must it outlive its owner.
TEST(OwnedImage, EachWayOfLettingGoFreesOnceOrHandsOver) {
    struct Case {
        const char* what;
        void (*act)(OwnedImage& owner, OwnedImage& other);
        bool originalAlive;  // after the owners are gone
    } cases[] = {
        {"the owner goes", [](OwnedImage&, OwnedImage&) {}, false},
        {"moved into a new owner",
         [](OwnedImage& owner, OwnedImage&) { OwnedImage taken(std::move(owner)); }, false},
        {"move-assigned over another image",
         [](OwnedImage& owner, OwnedImage& other) { other = std::move(owner); }, false},
        {"reset", [](OwnedImage& owner, OwnedImage&) { owner.reset(); }, false},
        {"released", [](OwnedImage& owner, OwnedImage&) { (void)owner.release(); }, true},
    };
    for (const Case& c : cases) {
        // The handles are kept outside the scope so they can still be checked after both owners
        // are destroyed.
        RVImageHandle original = 0, second = 0;
        {
            OwnedImage owner = OwnedImage::create(8, 4);
            OwnedImage other = OwnedImage::create(4, 4);
            original = owner.get();
            second = other.get();
            ASSERT_TRUE(owner) << c.what;
            c.act(owner, other);
            if (c.originalAlive) {
                // A released owner must be empty, or its destructor would free the image it handed
                // out.
                EXPECT_FALSE(owner) << c.what;
            }
        }
        EXPECT_EQ(alive(original), c.originalAlive) << c.what;
        // The second image dies in every case, through its own owner or by being overwritten when
        // the first is move-assigned onto it.
        EXPECT_FALSE(alive(second)) << c.what;
        // Only the released image is left for the test to free; freeing any of the others here
        // would free it twice.
        if (c.originalAlive) RVFreeImage(original);
    }
}

TEST(OwnedImage, SelfMoveAndResetToTheSameImageKeepIt) {
    OwnedImage owner = OwnedImage::create(8, 4);
    const RVImageHandle h = owner.get();
    OwnedImage& alias = owner;
    // Moving through an alias is a self-move, and resetting to the handle already held must not
    // free it before keeping it.
    owner = std::move(alias);
    owner.reset(h);
    EXPECT_EQ(owner.get(), h);
    EXPECT_TRUE(alive(h));
}

TEST(OwnedImage, OwnersInAGrowingVectorFreeEachImageOnce) {
    std::vector<RVImageHandle> handles;
    {
        std::vector<OwnedImage> owners;
        for (int i = 0; i < 20; ++i) {  // several reallocations move the owners
            owners.push_back(OwnedImage::create(4, 4));
            handles.push_back(owners.back().get());
        }
        for (const RVImageHandle h : handles) EXPECT_TRUE(alive(h));
    }
    // Each of the 20 images is freed once by the vector's destruction, although reallocation moved
    // its owner several times.
    for (const RVImageHandle h : handles) EXPECT_FALSE(alive(h));
}

TEST(OwnedImage, ARefusedImageLeavesAnEmptyOwner) {
    // A negative width is refused, and create then yields an owner holding handle 0.
    const OwnedImage none = OwnedImage::create(-1, 4);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), 0);
}

}  // namespace
}  // namespace ruvel
