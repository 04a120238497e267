#pragma once
// The system's own messages, each written once: plain texts as constants, and
// texts that name a file, a scenario or a number as functions that build the
// whole message.
#include <cstdint>
#include <string>
#include <string_view>

// Captions.
inline constexpr char MSG_CAPTION_WARNING[] = "警告";
inline constexpr char MSG_CAPTION_STOP[] = "停止";

// Start-up.
inline constexpr char MSG_BAD_SETTINGS[] = "レジストリ情報が正しくありません。再インストールしてください。";
inline constexpr char MSG_TOO_FEW_COLOURS[] =
    "現在の環境では色数が少ないため、アプリケーションを実行できません。\nハイカラー以上のモードで実行して下さい。";
std::string PackUnusableMessage(std::string_view setName);
// A folder with neither the setup file nor the image set holds no game.
std::string NotAGameFolderMessage(std::string_view folder, std::string_view imageSet);
// A resource set the scenario switched to a name without parts: 0 scenarios,
// 1 images, 2 sound effects, 3 and 5 music, 4 voices, 6 and up data.
std::string FileSetUnusableMessage(int kind, std::string_view name);
std::string SaveFileUnusableMessage(std::string_view path);
inline constexpr char MSG_SAVE_WRITE_FAILED[] = "セーブデータの書き込みに失敗しました。";

// Loading and running scenarios.
std::string LoadFailedMessage(std::string_view fileName);
inline constexpr char MSG_SCENARIO_REFUSED[] = "このシナリオは実行できません。";
inline constexpr char MSG_DEBUG_SCENARIO_REFUSED[] = "デバッグモードのシナリオは実行できません。";
inline constexpr char MSG_SCENARIO_RAN_PAST_END[] = "シナリオの終わりを越えて実行しようとしました。";
std::string BrokenInstructionMessage(std::string_view scenario, uint32_t offset);
std::string ReturnOutOfRangeMessage(std::string_view scenario, uint32_t offset);
std::string LabelOutOfRangeMessage(std::string_view scenario, uint32_t label);
inline constexpr char MSG_STACK_OVERFLOW[] = "スタックオーバーフロー";
inline constexpr char MSG_NO_SUBROUTINE_RETURN[] = "サブルーチンの戻り先がありません";
inline constexpr char MSG_NO_SCENARIO_RETURN[] = "サブシナリオの戻り先がありません";

// Flags, variables and the save file's global areas.
inline constexpr char MSG_FLAG_ALLOC_FAILED[] = "フラグの確保に失敗しました";
inline constexpr char MSG_VAR_ALLOC_FAILED[] = "変数の確保に失敗しました。";
inline constexpr char MSG_MESSAGE_FLAG_ALLOC_FAILED[] = "メッセージフラグの確保に失敗しました。";
inline constexpr char MSG_FLAG_SAVE_FAILED[] = "フラグの保存に失敗しました。";
inline constexpr char MSG_GLOBAL_AREA_FAILED[] = "保存領域の確保に失敗しました。";
inline constexpr char MSG_RANGE_SAVE_FAILED[] = "フラグ・変数の保存に失敗しました。";
inline constexpr char MSG_RANGE_LOAD_FAILED[] = "フラグ・変数のロードに失敗しました。";

// Save slots.
inline constexpr char MSG_SAVE_FAILED[] = "セーブに失敗しました。";
inline constexpr char MSG_NO_SAVE_DATA[] = "セーブデータがありません。";
inline constexpr char MSG_SAVE_READ_FAILED[] = "セーブデータの読み込みに失敗しました。";
inline constexpr char MSG_QUICK_SAVED[] = "セーブを行いました。";
inline constexpr char MSG_QUICK_LOAD_QUESTION[] = "ロードしますか？";

// Stage and sound.
// No installed font can stand for the game's face: text is left out.
std::string FontMissingMessage(std::string_view face);
inline constexpr char MSG_VRAM_SETUP_FAILED[] = "VRAM のセットアップに失敗しました。";
inline constexpr char MSG_SE_LOAD_FAILED[] = "効果音ファイルの読み込みに失敗しました。";
inline constexpr char MSG_VOICE_TEST_LOAD_FAILED[] = "効果音テスト用ファイルの読み込みに失敗しました。";
inline constexpr char MSG_MUSIC_LOAD_FAILED[] = "音楽ファイルの読み込みに失敗しました。";

// Movies.
inline constexpr char MSG_MOVIE_INIT_FAILED[] = "ムービーの初期化に失敗しました。";
std::string MoviePlayFailedMessage(std::string_view path);

// External programs and documents.
std::string RunFailedMessage(std::string_view program);
std::string OpenFailedMessage(std::string_view document);
