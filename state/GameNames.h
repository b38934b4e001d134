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
}  // namespace ObjectPath

// Messages to the board object "Scripts" and from it to the path line.
namespace Msg {
inline constexpr char SeledObject[] = "SeledObject";
inline constexpr char SetHint[] = "SetHint";
inline constexpr char SetReshuffle[] = "SetReshuffle";
inline constexpr char SetGameOver[] = "SetGameOver";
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
inline constexpr char MjboxBack[] = "Genal/MjboxBack";
inline constexpr char PathLine[] = "Genal/PathLine";
inline constexpr char Spark[] = "MyParticles/spark";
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
