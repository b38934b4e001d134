#pragma once

// The face material names of the five tile styles, in face order, and the
// resource folder of each style. The board, the resource catalogue and the
// art generator all read them from here, so this header depends on nothing
// but the standard library.

#include <span>
#include <string>

namespace twinpath {

namespace FaceFolder {
inline constexpr char Mahjong[] = "Cells/Mahjong/";  // styles 0 and 1
inline constexpr char Gem[] = "Cells/Gem/";
inline constexpr char SymBol[] = "Cells/SymBol/";
inline constexpr char Plant[] = "Cells/Plant/";
}  // namespace FaceFolder

// Style 1: the suits and honours, then the flowers and seasons.
inline constexpr const char* TabMahjong1Mats[42] = {
    "mjpng_w1", "mjpng_w2", "mjpng_w3", "mjpng_w4", "mjpng_w5", "mjpng_w6", "mjpng_w7", "mjpng_w8", "mjpng_w9",
    "mjpng_c1", "mjpng_c2", "mjpng_c3", "mjpng_c4", "mjpng_c5", "mjpng_c6", "mjpng_c7", "mjpng_c8", "mjpng_c9",
    "mjpng_t1", "mjpng_t2", "mjpng_t3", "mjpng_t4", "mjpng_t5", "mjpng_t6", "mjpng_t7", "mjpng_t8", "mjpng_t9",
    "mjpng_ee", "mjpng_ss", "mjpng_ww", "mjpng_nn", "mjpng_cc", "mjpng_ff", "mjpng_bb", "mjpng_f1", "mjpng_f2",
    "mjpng_f3", "mjpng_f4", "mjpng_s1", "mjpng_s2", "mjpng_s3", "mjpng_s4"};

// Style 0: the suits and honours alone, the same names in the same order.
inline constexpr std::span<const char* const, 34> TabMahjongMats{TabMahjong1Mats, 34};

inline constexpr const char* TabGemMats[35] = {
    "gm_01_00", "gm_01_02", "gm_02_01", "gm_02_03", "gm_03_01", "gm_03_03", "gm_04_00", "gm_04_02", "gm_05_00",
    "gm_05_02", "gm_06_03", "gm_07_01", "gm_07_03", "gm_08_00", "gm_08_01", "gm_08_02", "gm_09_00", "gm_09_02",
    "gm_10_03", "gm_11_01", "gm_11_03", "gm_12_00", "gm_12_01", "gm_12_02", "gm_13_00", "gm_13_02", "gm_14_03",
    "gm_15_01", "gm_15_03", "gm_16_00", "gm_16_01", "gm_16_02", "gm_17_00", "gm_17_02", "gm_17_03"};

inline constexpr const char* TabSymbolMats[36] = {
    "symbol_1",  "symbol_2",  "symbol_3",  "symbol_4",  "symbol_5",  "symbol_6",  "symbol_7",  "symbol_8",
    "symbol_9",  "symbol_10", "symbol_11", "symbol_12", "symbol_13", "symbol_14", "symbol_15", "symbol_16",
    "symbol_17", "symbol_18", "symbol_19", "symbol_20", "symbol_21", "symbol_22", "symbol_23", "symbol_24",
    "symbol_25", "symbol_26", "symbol_27", "symbol_28", "symbol_29", "symbol_30", "symbol_31", "symbol_32",
    "symbol_33", "symbol_34", "symbol_35", "symbol_36"};

inline constexpr const char* TabPlantMats[36] = {
    "plant_mat_01", "plant_mat_02", "plant_mat_03", "plant_mat_04", "plant_mat_05", "plant_mat_06",
    "plant_mat_07", "plant_mat_08", "plant_mat_09", "plant_mat_10", "plant_mat_11", "plant_mat_12",
    "plant_mat_13", "plant_mat_14", "plant_mat_15", "plant_mat_16", "plant_mat_17", "plant_mat_18",
    "plant_mat_19", "plant_mat_20", "plant_mat_21", "plant_mat_22", "plant_mat_23", "plant_mat_24",
    "plant_mat_25", "plant_mat_26", "plant_mat_27", "plant_mat_28", "plant_mat_29", "plant_mat_30",
    "plant_mat_31", "plant_mat_32", "plant_mat_33", "plant_mat_34", "plant_mat_35", "plant_mat_36"};

struct FaceStyle {
    const char* folder;
    std::span<const char* const> names;  // material of face i is names[i]
};

// Indexed by the tile style 0..4.
inline constexpr FaceStyle FaceStyles[5] = {{FaceFolder::Mahjong, TabMahjongMats},
                                            {FaceFolder::Mahjong, TabMahjong1Mats},
                                            {FaceFolder::Gem, TabGemMats},
                                            {FaceFolder::SymBol, TabSymbolMats},
                                            {FaceFolder::Plant, TabPlantMats}};

// The resource path of face `face` of style `style`; empty when either is
// outside its table.
inline std::string FaceMaterialPath(int style, int face) {
    if (style < 0 || style >= 5 || face < 0) return "";
    const FaceStyle& s = FaceStyles[style];
    if (static_cast<std::size_t>(face) >= s.names.size()) return "";
    return std::string(s.folder) + s.names[face];
}

}  // namespace twinpath
