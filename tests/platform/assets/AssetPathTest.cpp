/*
 * Checks the rules that turn a path or a reference into one normalized path below the content
 * root, and the splitting of a name at its fragment. The tests work on text alone and create no
 * files. Two of them run tables in which a null result means that the input must be refused.
 */
#include "platform/assets/AssetPath.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AssetPath, NormalizesAndRefuses) {
    struct Case {
        const char* in;
        const char* out;  // nullptr = refused
    };
    // Backing up is refused even where it would not leave the root: "models/.." ends exactly at
    // the root and still fails.
    const Case cases[] = {
        {"models/deer.gltf", "models/deer.gltf"},
        {"./models//deer.gltf", "models/deer.gltf"},
        {"models/./deer.gltf/", "models/deer.gltf"},
        {"", nullptr},
        {".", nullptr},
        {"../secret.txt", nullptr},
        {"models/../../secret.txt", nullptr},
        {"models/..", nullptr},
        {"/etc/passwd", nullptr},
        {"C:/game/x.png", nullptr},
        {"models\\deer.gltf", nullptr},
    };
    for (const Case& c : cases) {
        std::string reason;
        auto got = AssetPath::Normalize(c.in, &reason);
        if (c.out) {
            ASSERT_TRUE(got) << c.in << ": " << reason;
            EXPECT_EQ(*got, c.out);
        } else {
            EXPECT_FALSE(got) << c.in << " was accepted as " << *got;
            EXPECT_FALSE(reason.empty()) << c.in;
        }
    }
}

TEST(AssetPath, JoinsReferencesInsideTheRootOnly) {
    struct Case {
        const char* folder;
        const char* ref;
        const char* out;
    };
    // Unlike in Normalize, a reference may climb as long as it stays inside: two steps up from
    // models/props reach the root, while two from models leave it. Escapes have to be decoded
    // before that check, since %2e%2e stands for two dots and %20 for a space.
    const Case cases[] = {
        {"models/props", "bark.png", "models/props/bark.png"},
        {"models/props", "../../textures/bark%20dark.png", "textures/bark dark.png"},
        {"", "a/./b.png", "a/b.png"},
        {"models", "../../outside.png", nullptr},
        {"models", "/abs.png", nullptr},
        {"models", "file:///etc/passwd", nullptr},
        {"models", "%2e%2e/%2e%2e/x.png", nullptr},
    };
    for (const Case& c : cases) {
        std::string reason;
        auto got = AssetPath::Join(c.folder, c.ref, &reason);
        if (c.out) {
            ASSERT_TRUE(got) << c.ref << ": " << reason;
            EXPECT_EQ(*got, c.out);
        } else {
            EXPECT_FALSE(got) << c.ref << " was accepted as " << *got;
        }
    }
}

TEST(AssetPath, SplitsFragment) {
    std::string file, fragment;
    AssetPath::Split("models/deer.gltf#Head", &file, &fragment);
    EXPECT_EQ(file, "models/deer.gltf");
    EXPECT_EQ(fragment, "Head");
    // The same strings are passed again on purpose: a name without a fragment must clear the
    // "Head" left by the first call.
    AssetPath::Split("models/deer.gltf", &file, &fragment);
    EXPECT_EQ(file, "models/deer.gltf");
    EXPECT_EQ(fragment, "");
}

}  // namespace
}  // namespace platform
