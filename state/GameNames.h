#pragma once

// Names that more than one folder uses: scene names, object paths, named
// messages, sound ids and resource paths. Spelling one of them wrong then
// fails to compile instead of failing silently at run time. A name used by
// one folder only stays in that folder.

namespace twinpath {

namespace SceneName {
inline constexpr char Start[] = "Start";
inline constexpr char Menu[] = "Menu";
inline constexpr char Level[] = "Level";
inline constexpr char MainGame[] = "MainGame";
inline constexpr char MainGameR[] = "MainGameR";
}  // namespace SceneName

// Objects of the game scenes that the board, the play screen and the state
// dump look up.
namespace ObjectPath {
inline constexpr char Scripts[] = "Scripts";
inline constexpr char MastObjects[] = "MastObjects";
inline constexpr char FrameObjects[] = "FrameObjects";
inline constexpr char PathMastObj[] = "PathMastObj";
// Carries the end-of-game effects (the final explosion, the falling
// game-over text); the play screen starts them by message.
inline constexpr char Effects[] = "Effects";
// The game controller with its audio source.
inline constexpr char PlayScript[] = "PlayScript";
// Roots of the play HUD and of the end panels.
inline constexpr char MenuPanel[] = "MenuPanel";
inline constexpr char FinalPanel[] = "FinalPanel";
}  // namespace ObjectPath

// Controls of the menu and level picker scenes that scripts and tests press.
namespace MenuPath {
inline constexpr char MainMenu[] = "MenuPanel/Canvas/MainMenu";
inline constexpr char PbRelex[] = "MenuPanel/Canvas/MainMenu/PbRelex";
inline constexpr char PbChallenge[] = "MenuPanel/Canvas/MainMenu/PbChallenge";
inline constexpr char PbModern[] = "MenuPanel/Canvas/MainMenu/PbModern";    // difficulty, modern option on
inline constexpr char PbClassic[] = "MenuPanel/Canvas/MainMenu/PbClassic";  // difficulty, modern option off
inline constexpr char PbHelp[] = "MenuPanel/Canvas/MainMenu/PbHelp";
inline constexpr char PbRecords[] = "MenuPanel/Canvas/MainMenu/PbRecords";
inline constexpr char PbSoundOn[] = "MenuPanel/Canvas/MainMenu/PbSoundOn";
inline constexpr char PbSoundOff[] = "MenuPanel/Canvas/MainMenu/PbSoundOff";
// Style markers end in the style number; the style cards the player
// presses are PbFruitStyle0 to PbFruitStyle4.
inline constexpr char PbStyle[] = "MenuPanel/Canvas/MainMenu/PbStyle";
inline constexpr char PbFruitStyle[] = "MenuPanel/Canvas/MainMenu/PbFruitStyle";
inline constexpr char SubMenu3[] = "MenuPanel/Canvas/SubMenu3";  // difficulty, modern option on
inline constexpr char SubMenu4[] = "MenuPanel/Canvas/SubMenu4";  // difficulty, modern option off
inline constexpr char SubChallMenu[] = "MenuPanel/Canvas/SubChallMenu";
inline constexpr char HelpObject[] = "MenuPanel/Canvas/HelpObject";
inline constexpr char RecordPanel[] = "MenuPanel/Canvas/RecordPanel";
}  // namespace MenuPath

namespace LevelPath {
// Cell i is Cells + "/Cell" + i.
inline constexpr char Cells[] = "GuiPanel/CellsPanel/Canvas/Cells";
inline constexpr char PbLeft[] = "GuiPanel/CellsPanel/Canvas/PbLeft";
inline constexpr char PbRight[] = "GuiPanel/CellsPanel/Canvas/PbRight";
inline constexpr char PbHome[] = "GuiPanel/CellsPanel/Canvas/PbHome";
inline constexpr char PageText[] = "GuiPanel/CellsPanel/Canvas/PageText";  // "3 / 15"
}  // namespace LevelPath

// The play HUD and its end panels: the objects the game controller skins and
// fills, and the buttons a player (or a script, or the demo) presses.
namespace HudPath {
inline constexpr char Canvas[] = "MenuPanel/Canvas";
inline constexpr char LevelText[] = "MenuPanel/Canvas/LevelText";
inline constexpr char TileText[] = "MenuPanel/Canvas/TileText";
inline constexpr char TimeText[] = "MenuPanel/Canvas/TimeText";
inline constexpr char BestText[] = "MenuPanel/Canvas/BestText";
inline constexpr char MessText[] = "MenuPanel/Canvas/MessText";
inline constexpr char MessBack[] = "MenuPanel/Canvas/MessBack";  // the message line's chip
// What the side values count.
inline constexpr char TileCaption[] = "MenuPanel/Canvas/TileCaption";
inline constexpr char BestCaption[] = "MenuPanel/Canvas/BestCaption";
inline constexpr char TopImage[] = "MenuPanel/Canvas/TopImage";
inline constexpr char TopNameImage[] = "MenuPanel/Canvas/TopNameImage";
inline constexpr char TopDecImage[] = "MenuPanel/Canvas/TopDecImage";
inline constexpr char Progress[] = "MenuPanel/Canvas/Progress";
inline constexpr char ProgressBar[] = "MenuPanel/Canvas/Progress/BarImage";
inline constexpr char BottomObjects[] = "MenuPanel/Canvas/BottomObjects";
inline constexpr char BottomBack[] = "MenuPanel/Canvas/BottomObjects/BackImage";
inline constexpr char PbHint[] = "MenuPanel/Canvas/BottomObjects/PbHint";
inline constexpr char PbHintText[] = "MenuPanel/Canvas/BottomObjects/PbHint/Text";
inline constexpr char PbReshuffle[] = "MenuPanel/Canvas/BottomObjects/PbReshuffle";
inline constexpr char PbReshuffleText[] = "MenuPanel/Canvas/BottomObjects/PbReshuffle/Text";
inline constexpr char PbHome[] = "MenuPanel/Canvas/BottomObjects/PbExit";
inline constexpr char PbUndo[] = "MenuPanel/Canvas/BottomObjects/PbUndo";
// The win panel without a next-level button (difficulty mode, last level).
inline constexpr char FinalPanel[] = "FinalPanel/Canvas/FinalPanel";
inline constexpr char FinalPbAgain[] = "FinalPanel/Canvas/FinalPanel/PbAgain";
inline constexpr char FinalPbExit[] = "FinalPanel/Canvas/FinalPanel/PbExit";
inline constexpr char FinalTimeText[] = "FinalPanel/Canvas/FinalPanel/FinalTimeText";
inline constexpr char FinalNewBest[] = "FinalPanel/Canvas/FinalPanel/NewBestText";
// Says the game took a removal back, and so keeps no record.
inline constexpr char FinalUndoNote[] = "FinalPanel/Canvas/FinalPanel/UndoText";
inline constexpr char FinalTitle[] = "FinalPanel/Canvas/FinalPanel/Title";
inline constexpr char FinalFrame[] = "FinalPanel/Canvas/FinalPanel/Frame";
// The win panel with one.
inline constexpr char Final9Panel[] = "FinalPanel/Canvas/Final9Panel";
inline constexpr char Final9PbAgain[] = "FinalPanel/Canvas/Final9Panel/PbAgain";
inline constexpr char Final9PbNext[] = "FinalPanel/Canvas/Final9Panel/PbNext";
inline constexpr char Final9PbExit[] = "FinalPanel/Canvas/Final9Panel/PbExit";
inline constexpr char Final9TimeText[] = "FinalPanel/Canvas/Final9Panel/FinalTimeText";
inline constexpr char Final9NewBest[] = "FinalPanel/Canvas/Final9Panel/NewBestText";
inline constexpr char Final9UndoNote[] = "FinalPanel/Canvas/Final9Panel/UndoText";
inline constexpr char Final9Title[] = "FinalPanel/Canvas/Final9Panel/Title";
inline constexpr char Final9Frame[] = "FinalPanel/Canvas/Final9Panel/Frame";
// Time up (challenge mode).
inline constexpr char OverPanel[] = "FinalPanel/Canvas/OverPanel";
inline constexpr char OverPbAgain[] = "FinalPanel/Canvas/OverPanel/PbAgain";
inline constexpr char OverPbExit[] = "FinalPanel/Canvas/OverPanel/PbExit";
inline constexpr char OverFrame[] = "FinalPanel/Canvas/OverPanel/Frame";
}  // namespace HudPath

// Messages to the board object "Scripts" and from it to the path line.
namespace Msg {
inline constexpr char SeledObject[] = "SeledObject";
inline constexpr char SetHint[] = "SetHint";
inline constexpr char SetReshuffle[] = "SetReshuffle";
inline constexpr char SetGameOver[] = "SetGameOver";
inline constexpr char SetUndo[] = "SetUndo";
inline constexpr char SetLine0[] = "SetLine0";
inline constexpr char SetLine1[] = "SetLine1";
inline constexpr char SetLine2[] = "SetLine2";
inline constexpr char SetLine3[] = "SetLine3";
inline constexpr char StartLine[] = "StartLine";
// From the play screen to the end-of-game effects on "Effects".
inline constexpr char CreateFinalTime[] = "CreateFinalTime";
inline constexpr char CreateGameOver[] = "CreateGameOver";
}  // namespace Msg

// Sound ids of the one-slot request PlayStatus::PlaySoundIdx (0: none).
namespace Sound {
inline constexpr int SD_Start = 1;
inline constexpr int SD_Paired = 2;
inline constexpr int SD_Final = 3;
inline constexpr int SD_Hint = 4;
inline constexpr int SD_Reshuffle = 5;
inline constexpr int SD_Clicked = 6;
inline constexpr int SD_Error = 7;
inline constexpr int SD_OhOh = 8;
// The clip of each id, index id - 1.
inline constexpr const char* Clips[8] = {
    "Sounds/audio_Start",     "Sounds/audio_Paired",  "Sounds/audio_Final", "Sounds/audio_Hint",
    "Sounds/audio_Reshuffle", "Sounds/audio_Clicked", "Sounds/audio_Error", "Sounds/audio_OhOh"};
}  // namespace Sound

// Prefabs and pictures that the board, the catalogue and the scenes share.
namespace ResourcePath {
inline constexpr char MjboxBase[] = "Genal/MjboxBase";
inline constexpr char MjboxFrame[] = "Genal/MjboxFrame";
inline constexpr char MjboxFrame1[] = "Genal/MjboxFrame1";
inline constexpr char MjBoxMask[] = "Genal/MjBoxMask";
inline constexpr char MjBoxHint[] = "Genal/MjBoxHint";
inline constexpr char MjBoxCursor[] = "Genal/MjBoxCursor";
inline constexpr char MjboxBack[] = "Genal/MjboxBack";
inline constexpr char PathLine[] = "Genal/PathLine";
inline constexpr char Spark[] = "MyParticles/spark";
// The curves of the opening flight and of the removed pairs' flight.
inline constexpr char PathStart[] = "Paths/PathStart";
inline constexpr char PathEliminating[] = "Paths/PathEliminating";
// The falling text of a lost game.
inline constexpr char TextGameOver[] = "Text/text_gameover";
inline constexpr char FinalExplosion[] = "MyParticles/MyParticle_Final_52Explode4";
// The start-up picture, drawn by the art generator.
inline constexpr char Splash[] = "Start/splash";
// Folders of the tile faces per style family; a face's path is the folder
// followed by the face's name.
inline constexpr char CellsMahjong[] = "Cells/Mahjong/";
inline constexpr char CellsGem[] = "Cells/Gem/";
inline constexpr char CellsSymbol[] = "Cells/SymBol/";
inline constexpr char CellsPlant[] = "Cells/Plant/";
}  // namespace ResourcePath

}  // namespace twinpath
