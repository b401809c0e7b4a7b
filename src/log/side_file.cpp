#include "log/side_file.h"

#include <string>

#include "log/log_file.h"
#include "platform/platform.h"

namespace kelp::log {

namespace {

std::string TextOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Writes the whole file from memory; a failure is made good by the next write.
void WriteWhole(Program& p, ui::SideFile& file) {
    const int error = p.files().ReplaceAtomic(SideFileName(p, file), TextOf(file.lines));
    file.writeFailed = error != 0;
    file.linesOnDisk = error == 0 ? file.lines.size() : 0;
}

}  // namespace

std::string SideFileName(const Program& p, const ui::SideFile& file) {
    return LogBaseName(p) + "." + file.extension;
}

void OpenSideFiles(Program& p) {
    for (ui::SideFile& file : p.log.SideFiles) {
        const std::string name = SideFileName(p, file);
        file.lines.clear();
        file.linesOnDisk = 0;
        if (!p.files().Exists(name)) continue;
        // A copy that cannot be made, or a file that cannot be read, only costs this file's
        // lines: the log itself is not at stake.
        p.files().LinkBackup(name, name + ".bak");
        std::string contents;
        if (p.files().ReadAll(name, contents) == 0) file.lines = platform::SplitLines(contents);
    }
}

void FitSideFiles(Program& p) {
    for (ui::SideFile& file : p.log.SideFiles) {
        file.lines.resize(p.log.QsoCount());
        WriteWhole(p, file);
    }
}

void AppendSideLines(Program& p) {
    for (ui::SideFile& file : p.log.SideFiles) {
        std::string line;
        line.swap(file.pending);
        file.lines.resize(p.log.QsoCount() - 1);
        file.lines.push_back(line);
        const std::string name = SideFileName(p, file);
        // Appending is right only when the file holds exactly the lines before this one.
        if (file.writeFailed || file.linesOnDisk + 1 != file.lines.size() ||
            !p.files().Exists(name)) {
            WriteWhole(p, file);
            continue;
        }
        const int error = p.files().AppendSync(name, line + "\r\n");
        file.writeFailed = error != 0;
        if (error == 0) ++file.linesOnDisk;
    }
}

void RewriteSideFiles(Program& p) {
    for (ui::SideFile& file : p.log.SideFiles) {
        const std::string name = SideFileName(p, file);
        file.lines.resize(p.log.QsoCount());
        if (p.files().Exists(name)) p.files().LinkBackup(name, name + ".old");
        WriteWhole(p, file);
    }
}

void EraseSideLines(Program& p, std::size_t index) {
    for (ui::SideFile& file : p.log.SideFiles) {
        if (index < file.lines.size())
            file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void DeleteLastSideLines(Program& p) {
    for (ui::SideFile& file : p.log.SideFiles) {
        file.deleted.clear();
        if (file.lines.empty()) continue;
        file.deleted = file.lines.back();
        file.lines.pop_back();
    }
}

void UndeleteSideLines(Program& p) {
    for (ui::SideFile& file : p.log.SideFiles) {
        file.lines.resize(p.log.QsoCount() - 1);
        file.lines.push_back(file.deleted);
        file.deleted.clear();
    }
}

}  // namespace kelp::log
