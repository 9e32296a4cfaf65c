#include "content/scenes/screens/settings_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/link_card_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/feedback/sound_manager.h"
#include "game/ui/colour_marks.h"
#include "game/ui/gui_manager.h"
#include "game/ui/store_links.h"

using namespace engine;
using namespace game;

namespace {

const Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
const Color kShade{0.26f, 0.20f, 0.37f, 0.55f};
const Color kSwitchOff{0.74f, 0.71f, 0.78f, 1.0f};
const Vector2 kCardSize(900.0f, 1440.0f);
constexpr float kRowLeft = -330.0f;
const Vector2 kSwitchSize(220.0f, 120.0f);
const Vector2 kLinkSize(660.0f, 120.0f);
constexpr float kTitleY = 610.0f;
constexpr float kFirstRowY = 450.0f;
constexpr float kRowStep = 150.0f;
constexpr float kLinkStep = 140.0f;
constexpr int kSwitchRows = 4;
const Vector2 kQuitSize(420.0f, 120.0f);
constexpr float kQuitGap = 28.0f;

// The settings card's corners.
constexpr int kCorner = 48;

Image* Rounded(RectTransform* element, Color colour) {
    return ScreenStyle::Rounded(element, colour, kCorner);
}

Button* Pill(Transform* parent, const char* name, const char* label, Vector2 position, Vector2 size,
             Color colour) {
    Button* button = SceneBuilder::AddButton(
        SceneBuilder::Element(name, parent, ScreenStyle::kCentre, position, size), label, colour);
    button->GetComponent<Image>()->sprite = SpriteFactory::RoundedRect(56);
    return button;
}

Text* Label(Transform* parent, const char* name, const char* text, Vector2 position, Vector2 size,
            int fontSize) {
    Text* label = SceneBuilder::AddText(
        SceneBuilder::Element(name, parent, ScreenStyle::kCentre, position, size), text, fontSize);
    label->color = ScreenStyle::kInk;
    return label;
}

// One row: the setting's icon and name on the left, its switch on the right.
SettingsBuilder::Switch SwitchRow(Transform* card, const char* name, const char* label,
                                  SpriteFactory::Icon icon, float y) {
    RectTransform* iconRect =
        SceneBuilder::Element(std::string(name) + "Icon", card, ScreenStyle::kCentre,
                              Vector2(kRowLeft, y), Vector2(96.0f, 96.0f));
    SceneBuilder::AddImage(iconRect, ScreenStyle::kAccent)->sprite = SpriteFactory::GetIcon(icon);
    Text* text = Label(card, name, label, Vector2(-70.0f, y), Vector2(360.0f, 100.0f), 50);
    text->alignment = TextAnchor::MiddleLeft;

    SettingsBuilder::Switch row;
    row.button = Pill(card, (std::string(name) + "Switch").c_str(), "On", Vector2(260.0f, y),
                      kSwitchSize, ScreenStyle::kAccent);
    RectTransform* off = SceneBuilder::Stretched("OffMark", row.button->transform());
    Rounded(off, kSwitchOff)->raycastTarget = false;
    Text* offText = SceneBuilder::AddText(SceneBuilder::Stretched("Label", off), "Off", 44);
    offText->color = Color::white();
    row.offMark = ScreenStyle::Hidden(off->gameObject());
    return row;
}

void BuildLinks(Transform* card, SettingsBuilder::Parts& parts) {
    float y = kFirstRowY - static_cast<float>(kSwitchRows) * kRowStep - 20.0f;
    parts.privacyBtn = Pill(card, "PrivacyBtn", "Privacy policy", Vector2(0.0f, y), kLinkSize,
                            ScreenStyle::kSecondary);
    y -= kLinkStep;
    parts.rateBtn =
        Pill(card, "RateBtn", "Rate us", Vector2(0.0f, y), kLinkSize, ScreenStyle::kSecondary);
    y -= kLinkStep;
    parts.socialBtn =
        Pill(card, "SocialBtn", "Follow us", Vector2(0.0f, y), kLinkSize, ScreenStyle::kSecondary);
    y -= 160.0f;
    parts.resetBtn = Pill(card, "ResetSettingsBtn", "Reset settings and coins", Vector2(0.0f, y),
                          kLinkSize, ScreenStyle::kWarning);
}

// Under the card, apart from its close button: leaving the game is its own
// choice, never a slip beside another control.
void BuildQuit(SettingsBuilder::Parts& parts) {
    const float y = -kCardSize.y / 2.0f - kQuitGap - kQuitSize.y / 2.0f;
    parts.quitBtn = ScreenStyle::AddPill(parts.panel, "QuitBtn", "Quit game", ScreenStyle::kCentre,
                                         Vector2(0.0f, y), kQuitSize, ScreenStyle::kInk);
    parts.manager->_QuitBtn = parts.quitBtn->gameObject();
}

}  // namespace

SettingsBuilder::Parts SettingsBuilder::Build(Transform* canvas) {
    Parts parts;
    parts.openBtn = SceneBuilder::AddButton(
        SceneBuilder::Element("SettingsBtn", canvas, Vector2(0.0f, 1.0f), Vector2(114.0f, -114.0f),
                              Vector2(132.0f, 132.0f)),
        "", ScreenStyle::kAccent);
    parts.openBtn->GetComponent<Image>()->sprite = SpriteFactory::Circle();
    parts.openBtn->GetComponent<Image>()->type = Image::Type::Simple;
    RectTransform* gear =
        SceneBuilder::Element("Gear", parts.openBtn->transform(), ScreenStyle::kCentre,
                              Vector2(0.0f, 0.0f), Vector2(84.0f, 84.0f));
    Image* gearImage = SceneBuilder::AddImage(gear, Color::white());
    gearImage->sprite = SpriteFactory::GetIcon(SpriteFactory::Icon::Gear);
    gearImage->raycastTarget = false;

    // The menu's manager stays awake while the menu is hidden: it hears the
    // pause keys and the window's focus.
    RectTransform* menu = SceneBuilder::Stretched("SettingsMenu", canvas);
    parts.manager = menu->gameObject()->AddComponent<GUIManager>();
    parts.manager->UseLinks(StoreLinks::Load());
    parts.panel = SceneBuilder::Stretched("SettingsPanel", menu);
    // The shade takes every touch, so nothing under the menu reacts.
    SceneBuilder::AddImage(parts.panel, kShade);
    parts.manager->_SettingsPanel = parts.panel->gameObject();

    RectTransform* cardRect = SceneBuilder::Element("Card", parts.panel, ScreenStyle::kCentre,
                                                    Vector2(0.0f, 0.0f), kCardSize);
    Rounded(cardRect, kCard);
    Transform* card = cardRect;
    Label(card, "Title", "Settings", Vector2(0.0f, kTitleY), Vector2(540.0f, 110.0f), 80);
    parts.closeBtn = Pill(card, "CloseBtn", "", Vector2(350.0f, kTitleY), Vector2(120.0f, 120.0f),
                          ScreenStyle::kWarning);
    RectTransform* cross =
        SceneBuilder::Element("Cross", parts.closeBtn->transform(), ScreenStyle::kCentre,
                              Vector2(0.0f, 0.0f), Vector2(64.0f, 64.0f));
    Image* crossImage = SceneBuilder::AddImage(cross, Color::white());
    crossImage->sprite = SpriteFactory::GetIcon(SpriteFactory::Icon::Cross);
    crossImage->raycastTarget = false;

    parts.music = SwitchRow(card, "Music", "Music", SpriteFactory::Icon::MusicNote, kFirstRowY);
    parts.effects = SwitchRow(card, "Sound", "Sound effects", SpriteFactory::Icon::Speaker,
                              kFirstRowY - kRowStep);
    parts.vibration = SwitchRow(card, "Vibration", "Vibration", SpriteFactory::Icon::PhoneVibrate,
                                kFirstRowY - 2.0f * kRowStep);
    parts.colourMarks = SwitchRow(card, "ColourMarks", "Colour marks", SpriteFactory::Icon::Heart,
                                  kFirstRowY - 3.0f * kRowStep);
    BuildLinks(card, parts);
    BuildQuit(parts);
    parts.link = LinkCardBuilder::Build(menu);
    parts.manager->_LinkCard = parts.link.card;
    parts.manager->_LinkText = parts.link.address;
    parts.manager->_CopyLabel = parts.link.copyLabel;
    ScreenStyle::Hidden(parts.panel->gameObject());
    return parts;
}

void SettingsBuilder::Wire(const Parts& settings, SoundManager& sound) {
    GUIManager* gui = settings.manager;
    settings.openBtn->onClick.AddPersistentCall(gui, &GUIManager::OpenSettings);
    settings.closeBtn->onClick.AddPersistentCall(gui, &GUIManager::CloseSettings);
    settings.privacyBtn->onClick.AddPersistentCall(gui, &GUIManager::OpenPrivacyPolicy);
    settings.rateBtn->onClick.AddPersistentCall(gui, &GUIManager::RateUs);
    settings.socialBtn->onClick.AddPersistentCall(gui, &GUIManager::OpenInstagramPage);
    settings.resetBtn->onClick.AddPersistentCall(gui, &GUIManager::ResetEverything);
    settings.quitBtn->onClick.AddPersistentCall(gui, &GUIManager::QuitGame);
    settings.link.copyBtn->onClick.AddPersistentCall(gui, &GUIManager::CopyLink);
    settings.link.closeBtn->onClick.AddPersistentCall(gui, &GUIManager::CloseLink);

    sound._MusicMuteObj = settings.music.offMark;
    sound._SFXMuteObj = settings.effects.offMark;
    sound._VibratibeMuteObj = settings.vibration.offMark;
    settings.music.button->onClick.AddPersistentCall(&sound, &SoundManager::SwitchMusicVolume);
    settings.effects.button->onClick.AddPersistentCall(&sound, &SoundManager::SwitchSFXVolume);
    settings.vibration.button->onClick.AddPersistentCall(&sound, &SoundManager::SwitchVibration);
    for (const Switch* row :
         {&settings.music, &settings.effects, &settings.vibration, &settings.colourMarks}) {
        row->button->onClick.AddPersistentCall(&sound, &SoundManager::VibrateOnUIClick);
    }
}

void SettingsBuilder::WireColourMarks(const Parts& settings, ColourMarks& marks) {
    marks._OffMark = settings.colourMarks.offMark;
    settings.colourMarks.button->onClick.AddPersistentCall(&marks, &ColourMarks::SwitchMarks);
}
