#include "core/system_messages.h"

namespace {

std::string WithPlace(std::string_view text, std::string_view scenario, uint32_t number) {
    return std::string(text) + "（" + std::string(scenario) + " " + std::to_string(number) + "）";
}

}  // namespace

std::string PackUnusableMessage(std::string_view setName) {
    return "連結ファイル " + std::string(setName) + " が使用できません。";
}

std::string FileSetUnusableMessage(int kind, std::string_view name) {
    static const char* const KINDS[] = {"シナリオ", "グラフィック", "効果音", "音楽", "音声", "音楽", "データ"};
    return std::string(KINDS[kind < 0 || kind > 6 ? 6 : kind]) + "ファイル " + std::string(name) + " が使用できません。";
}

std::string NotAGameFolderMessage(std::string_view folder, std::string_view imageSet) {
    return "フォルダ " + std::string(folder) + " はゲームのフォルダではありません。設定ファイル QUELB.SUF も連結ファイル " +
           std::string(imageSet) + " もありません。";
}

std::string SaveFileUnusableMessage(std::string_view path) {
    return "セーブファイル " + std::string(path) + " が使用できないため、この回のプレイは保存されません。";
}

std::string LoadFailedMessage(std::string_view fileName) { return std::string(fileName) + " の読み込みに失敗しました。"; }

std::string BrokenInstructionMessage(std::string_view scenario, uint32_t offset) {
    return WithPlace("シナリオの命令が壊れています。", scenario, offset);
}

std::string ReturnOutOfRangeMessage(std::string_view scenario, uint32_t offset) {
    return WithPlace("シナリオの戻り先が範囲外です。", scenario, offset);
}

std::string LabelOutOfRangeMessage(std::string_view scenario, uint32_t label) {
    return WithPlace("ラベル番号が範囲外です。", scenario, label);
}

std::string MoviePlayFailedMessage(std::string_view path) { return std::string(path) + " の再生に失敗しました。"; }

std::string RunFailedMessage(std::string_view program) {
    return std::string(program) + " を実行することができませんでした。";
}

std::string OpenFailedMessage(std::string_view document) {
    return std::string(document) + " を開くことができませんでした。";
}

std::string FontMissingMessage(std::string_view face) {
    return "フォント「" + std::string(face) +
           "」の代わりになるフォントが見つかりません。文字は表示されません。\n"
           "IPA フォント（fonts-ipafont-gothic と fonts-ipafont-mincho）をインストールしてください。";
}
