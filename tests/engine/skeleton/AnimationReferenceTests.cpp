/*
 * Checks how a named animation reference finds its animation in a skeleton asset. A name alone
 * resolves to null until Initialize ties it to an asset, while a reference built with its asset
 * resolves on first use. The last asset given counts, and the reference does not keep it alive.
 */
#include "SkeletonTestSupport.h"

#include "engine/skeleton/AnimationReference.h"

#include <gtest/gtest.h>

namespace {

using engine::skel::AnimationReference;

TEST(AnimationReferenceTest, PreparedReferenceResolvesToItsAnimation) {
    auto data = skeltest::SmallData();
    AnimationReference reference("attack");
    EXPECT_EQ(reference.Animation(), nullptr) << "not yet prepared against any asset";
    reference.Initialize(*data);
    EXPECT_EQ(reference.Animation(), data->FindAnimation("attack"));
}

TEST(AnimationReferenceTest, FirstUsePreparesAReferenceMadeWithItsAsset) {
    auto data = skeltest::SmallData();
    AnimationReference reference(data, "run");
    EXPECT_EQ(reference.Animation(), data->FindAnimation("run"));
}

// Names are matched by case: the asset has "attack", not "Attack".
TEST(AnimationReferenceTest, UnknownNameResolvesToNone) {
    auto data = skeltest::SmallData();
    AnimationReference reference("Attack");
    reference.Initialize(*data);
    EXPECT_EQ(reference.Animation(), nullptr);
}

TEST(AnimationReferenceTest, PreparingAgainResolvesInTheNewAsset) {
    auto first = skeltest::SmallData();
    auto second = skeltest::SmallData();
    AnimationReference reference("die");
    reference.Initialize(*first);
    reference.Initialize(*second);
    EXPECT_EQ(reference.Animation(), second->FindAnimation("die"));
    // The two assets hold separate animation objects, so a result left over from the first would
    // show here.
    EXPECT_NE(reference.Animation(), first->FindAnimation("die"));
}

TEST(AnimationReferenceTest, AnAssetThatIsGoneResolvesToNone) {
    AnimationReference reference("idle");
    {
        auto data = skeltest::SmallData();
        reference.Initialize(*data);
        ASSERT_NE(reference.Animation(), nullptr);
    }
    // The block above owned the asset; the reference must notice its end and not return the old
    // pointer.
    EXPECT_EQ(reference.Animation(), nullptr);
}

}  // namespace
