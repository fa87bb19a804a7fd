// zenity's file chooser as the file panel: argument vector, child process and its answer.
#include "ZenityFilePanel.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to the chooser so that it runs with the host process's own environment.
extern char** environ;

namespace MacOS {

namespace {

std::string gFilePanelProgram = "zenity";

// An empty list means no restriction, and a single "*" lifts the restriction whatever else is
// listed.
bool allowsEveryFile(const std::vector<std::string>& extensions)
{
    if (extensions.empty())
        return true;
    for (const std::string& extension : extensions) {
        if (extension == "*")
            return true;
    }
    return false;
}

// "*.fxPreset *.fxp": the chooser lists files that match any of the patterns.
std::string filterPatterns(const std::vector<std::string>& extensions)
{
    std::string patterns;
    for (const std::string& extension : extensions) {
        // A leading dot is accepted and dropped, and entries with nothing left are skipped:
        // {".fxp", "", "wav"} gives "*.fxp *.wav".
        const std::string bare =
            !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
        if (bare.empty())
            continue;
        if (!patterns.empty())
            patterns += ' ';
        patterns += "*." + bare;
    }
    return patterns;
}

std::string folderWithSlash(const std::string& folder)
{
    // An empty folder stays empty; adding a slash would turn "no preference" into the root folder.
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

void showFailure(IDialogPresenter& presenter, const std::string& detail)
{
    AlertRequest alert;
    alert.message = "The file dialog cannot be shown.";
    alert.informativeText = detail;
    alert.buttons = {"OK"};
    alert.style = AlertStyle::kWarning;
    presenter.runAlert(alert);
}

// Reads the child's standard output to its end.
std::string readAll(int descriptor)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof(buffer));
        // A read interrupted by a signal is tried again. End of file or another error ends the
        // loop, and whatever arrived so far is returned.
        if (count > 0) {
            text.append(buffer, size_t(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    return text;
}

}   // namespace

std::vector<std::string> zenityFilePanelArguments(const FilePanelRequest& request, const std::string& program)
{
    std::vector<std::string> arguments = {program, "--file-selection"};
    switch (request.mode) {
    case FilePanelMode::kSave:
        arguments.push_back("--save");
        break;
    case FilePanelMode::kChooseFolder:
        arguments.push_back("--directory");
        break;
    case FilePanelMode::kOpen:
        if (request.allowsMultipleSelection) {
            arguments.push_back("--multiple");
            // parseZenityFilePanelOutput splits on newlines, so the chooser must separate the
            // paths the same way instead of with its default "|".
            arguments.push_back("--separator=\n");
        }
        break;
    }
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);

    // A name after the folder proposes it (save) or preselects it; a trailing "/" only opens the folder.
    std::string start = folderWithSlash(request.startFolder);
    // Only a save panel takes the proposed name. Without a start folder, the name alone becomes
    // the start value.
    if (request.mode == FilePanelMode::kSave)
        start += request.defaultFileName;
    if (!start.empty())
        arguments.push_back("--filename=" + start);

    if (request.mode != FilePanelMode::kChooseFolder && !allowsEveryFile(request.allowedExtensions)) {
        const std::string patterns = filterPatterns(request.allowedExtensions);
        // A list that holds only empty extensions yields no patterns, and then no filter is passed
        // at all.
        if (!patterns.empty())
            arguments.push_back("--file-filter=" + patterns);
    }
    return arguments;
}

std::vector<std::string> parseZenityFilePanelOutput(const std::string& output)
{
    std::vector<std::string> paths;
    size_t start = 0;
    // For "/a\n/b\n" the steps take "/a" and "/b"; the last step starts at the end of the text,
    // finds an empty piece and adds nothing.
    while (start <= output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        if (end > start)
            paths.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

FilePanelResult runZenityFilePanel(const FilePanelRequest& request, IDialogPresenter& presenter)
{
    std::vector<std::string> arguments = zenityFilePanelArguments(request, gFilePanelProgram);
    std::vector<char*> argv;
    // argv points into the strings of arguments, so that vector must stay alive and unchanged
    // until the spawn call has returned.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both ends out of programs started elsewhere in the process; a stray copy
    // of the write end would hold back the end of file that readAll waits for.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        showFailure(presenter, "No pipe could be made for the file chooser.");
        return FilePanelResult();
    }
    // The chooser writes the chosen paths to the pipe; its warnings go nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard output does not carry the close-on-exec flag, so it survives into
    // the chooser.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Looks the program up in PATH when its name has no slash, and returns the error number
    // instead of setting errno.
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading, or readAll would never see the end of the
    // output.
    close(pipeEnds[1]);
    if (spawnError != 0) {
        close(pipeEnds[0]);
        showFailure(presenter, "The file chooser \"zenity\" was not found. Install the zenity package to "
                               "choose files and folders.");
        return FilePanelResult();
    }
    // Reading comes before waiting: a chooser blocked on a full pipe could not exit, and both
    // processes would wait for each other.
    const std::string output = readAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            // Marks that no exit status was obtained; the tests below check for it before they
            // decode status, and the case ends in the failure alert.
            status = -1;
            break;
        }
    }

    FilePanelResult result;
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.confirmed = true;
        result.paths = parseZenityFilePanelOutput(output);
    } else if (!(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 1)) {
        // Reached for exit codes other than 0 and 1, for a chooser ended by a signal and for a
        // failed wait. Exit code 1 is the user's cancel and stays silent; in both cases result
        // remains unconfirmed.
        showFailure(presenter, "The file chooser \"zenity\" stopped with an error.");
    }
    return result;
}

void setFilePanelProgram(const char* program)
{
    gFilePanelProgram = program ? program : "zenity";
}

}   // namespace MacOS
