// ruvel-render: lays concentration lines on a batch of marked pictures
// without any window. See --help.
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <thread>

#include "cli/batch.h"
#include "cli/library_messages.h"
#include "cli/page_list.h"
#include "cli/render_effects.h"
#include "cli/render_options.h"
#include "core/durable_file.h"
#include "core/parameter_file.h"
#include "io/picture_import.h"
#include "io/presets.h"
#include "ruvel/engine.h"

namespace {

// A parameter file is a few hundred bytes; the program reads it with the same cap.
std::optional<std::string> readParameterFile(const std::string& path, std::string& why) {
    ruvel::SmallFileProblem problem{};
    std::optional<std::string> text =
        ruvel::ReadSmallRegularFile(path, ruvel::kParameterFileLimit, &problem);
    if (!text)
        why = ruvel::io::SmallFileProblemWords(problem, ruvel::kParameterFileLimit).toStdString();
    return text;
}

// A page list of a million paths fits many times over; /dev/zero does not.
constexpr std::size_t kPageListLimit = std::size_t{256} << 20;

// The page list of --from: a file, or standard input for "-", read whole.
// Pipes are fine (a list made on the fly); folders and anything larger than
// kPageListLimit are refused.
std::optional<std::string> readPageList(const std::string& path, std::string& why) {
    const auto fail = [&why](ruvel::SmallFileProblem problem) -> std::optional<std::string> {
        why = ruvel::io::SmallFileProblemWords(problem, kPageListLimit).toStdString();
        return std::nullopt;
    };
    const auto openProblem = [] {
        return errno == ENOENT || errno == ENOTDIR ? ruvel::SmallFileProblem::Missing
               : errno == EACCES                   ? ruvel::SmallFileProblem::Denied
                                                   : ruvel::SmallFileProblem::Unreadable;
    };
    if (path != "-") {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return fail(openProblem());
        if (S_ISDIR(st.st_mode)) return fail(ruvel::SmallFileProblem::Folder);
    }
    std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (in == nullptr) return fail(openProblem());
    std::string text;
    char block[65536];
    bool tooLarge = false;
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) {
        if (text.size() + n > kPageListLimit) {
            tooLarge = true;
            break;
        }
        text.append(block, n);
    }
    const bool failed = std::ferror(in) != 0;
    if (in != stdin) std::fclose(in);
    if (tooLarge) return fail(ruvel::SmallFileProblem::TooLarge);
    if (failed) return fail(ruvel::SmallFileProblem::Unreadable);
    return text;
}

// Only errors reach standard error: Qt's notes about the environment (a
// missing runtime folder and the like) are not the user's concern here.
void onlyCriticalMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(ruvel::render::Terminal(), "ruvel-render: %s\n",
                     message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    ruvel::render::ParsedOptions parsed =
        ruvel::render::ParseRenderOptions(args, cores, readParameterFile);
    if (parsed.options && !parsed.options->help)
        parsed.error = ruvel::render::ResolvePageList(*parsed.options, readPageList);
    if (!parsed.options || !parsed.error.empty()) {
        std::fprintf(stderr, "ruvel-render: %s\nTry 'ruvel-render --help'.\n",
                     parsed.error.c_str());
        return 2;
    }
    const ruvel::render::RenderOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(ruvel::render::HelpText().c_str(), stdout);
        return 0;
    }

    // The picture formats and writers work through QtGui; no display is
    // needed or used, whatever platform the environment names (a desktop's
    // xcb or wayland, passed on by a cluster's job).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(onlyCriticalMessages);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    std::setlocale(LC_NUMERIC, "C");  // decimal points stay points
    // Set once here: the readers only look at it from the workers.
    ruvel::io::AllowLargePictures();
    // Effect files and presets are read once, before any page; a bad one is
    // a usage error, like a bad option.
    ruvel::render::RenderOptions withEffects = options;
    if (const auto error = ruvel::render::LoadEffects(withEffects)) {
        std::fprintf(stderr, "ruvel-render: %s\n", error->c_str());
        return 2;
    }
    RVInit();
    const bool progressLine = !options.quiet && ::isatty(STDERR_FILENO) == 1;
    ruvel::render::CaptureLibraryMessages();
    const int status = ruvel::render::RunBatch(withEffects, progressLine);
    RVSettle();
    return status;
}
