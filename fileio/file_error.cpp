/*
 * Builds a player's message for a FileProblem: path and reason, the lengths for TooShort or
 * TooLarge, then the file's state.
 */
#include "fileio/file_error.h"

namespace fileio {

std::string describe(const FileProblem& problem) {
    std::string text = "文件“" + problem.path + "”：" + std::string(reasonOf(problem.error));
    if (problem.error == FileError::TooShort) {
        text += "，只有 " + std::to_string(problem.actualSize) + " 字节，至少应有 " +
                std::to_string(problem.requiredSize) + " 字节";
    } else if (problem.error == FileError::TooLarge) {
        text += "，有 " + std::to_string(problem.actualSize) + " 字节，最多应有 " +
                std::to_string(problem.requiredSize) + " 字节";
    }
    text += "。";
    // NotBegun and Written have empty text, so only a write that began and then stopped adds a
    // second sentence.
    if (const std::string_view state = textOf(problem.state); !state.empty()) text += std::string(state) + "。";
    return text;
}

}  // namespace fileio
