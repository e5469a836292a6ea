#include "app/CommandLine.h"

#include <shellapi.h>

bool WalkCommandLine(const std::vector<std::wstring>& args, std::unique_ptr<FileList>& files)
{
    for (const std::wstring& arg : args) {
        if (!arg.empty() && (arg[0] == L'/' || arg[0] == L'-')) {
            if (_wcsicmp(arg.c_str() + 1, L"regext") == 0) return true;
            continue;
        }
        if (!files) files = std::make_unique<FileList>();
        files->push_back(arg);
    }
    return false;
}

std::vector<std::wstring> ProcessArguments()
{
    std::vector<std::wstring> args;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    LocalFree(argv);
    return args;
}
