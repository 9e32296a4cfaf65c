/*
 * Draws each colour mark, the exclamation mark and the three faces, and holds each one's texture
 * against a reference picture looked up by name through ExpectLikeReference.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/colour_mark_sprites.h"
#include "content/prefabs/face_sprites.h"
#include "engine/render/sprite.h"
#include "tests/support/sprite_reference.h"

using namespace engine;

namespace {

TEST(DrawnSprites, ColourMarksKeepTheirShapes) {
    using Mark = BallPalette::Mark;
    const struct {
        Mark mark;
        const char* reference;
    } cases[] = {
        {Mark::Circle, "mark_circle"}, {Mark::Triangle, "mark_triangle"},
        {Mark::Square, "mark_square"}, {Mark::Diamond, "mark_diamond"},
        {Mark::Ring, "mark_ring"},     {Mark::Cross, "mark_cross"},
        {Mark::Bar, "mark_bar"},       {Mark::Dot, "mark_dot"},
        {Mark::Hollow, "mark_hollow"},
    };
    // A failure shows the reference name alone, so each mark is paired with its own name in the
    // table rather than by position.
    for (const auto& entry : cases) {
        ExpectLikeReference(*ColourMarkSprites::For(entry.mark)->texture, entry.reference);
    }
    ExpectLikeReference(*ColourMarkSprites::Exclamation()->texture, "mark_exclamation");
}

TEST(DrawnSprites, FacesKeepTheirFeaturesAndAreDrawnOnce) {
    const auto faces = FaceSprites::Faces(256);
    ASSERT_EQ(faces.size(), 3u);
    const char* references[] = {"face_frown", "face_smile", "face_grin"};
    for (int i = 0; i < 3; ++i) ExpectLikeReference(*faces[i]->texture, references[i]);
    // The elements compare as pointers, so a second drawing with identical pixels would still
    // fail: the same size must give back the very same sprites.
    EXPECT_EQ(FaceSprites::Faces(256), faces);
}

}  // namespace
