/*
 * Builds the UI's draw commands in the order they are added, which is also the drawing order. Each
 * Add or clip call fills a fresh command and moves it to the end of the list, leaving fields it
 * doesn't set at their defaults.
 */
#include "platform/ui/UiDrawList.h"

namespace platform {

void UiDrawList::AddRect(const Rect& r, Color c, float rotation) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Rect;
    cmd.rect = r;
    cmd.color = c;
    cmd.rotation = rotation;
    commands_.push_back(std::move(cmd));
}

void UiDrawList::AddImage(UiDrawCommand image) {
    // Overwritten whatever the caller set, so a default command (kind Rect) still goes out as an
    // image.
    image.kind = UiDrawCommand::Kind::Image;
    commands_.push_back(std::move(image));
}

void UiDrawList::AddText(const Rect& r, std::string text, float fontSize, Color c, TextAnchor align, bool wrap,
                         float rotation) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.rect = r;
    cmd.text = std::move(text);
    cmd.fontSize = fontSize;
    cmd.color = c;
    cmd.alignment = align;
    cmd.wrap = wrap;
    cmd.rotation = rotation;
    commands_.push_back(std::move(cmd));
}

void UiDrawList::PushClip(const Rect& r) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::PushClip;
    cmd.rect = r;
    commands_.push_back(std::move(cmd));
}

void UiDrawList::PopClip() {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::PopClip;
    commands_.push_back(std::move(cmd));
}

// Copies the commands and leaves `other` as it was. It must be a different list, since a vector
// can't insert its own range.
void UiDrawList::Append(const UiDrawList& other) {
    commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
}

}  // namespace platform
