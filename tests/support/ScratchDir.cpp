/*
 * Makes a temporary directory open to every user and optionally enters it through a
 * WorkingDirectory. On destruction it leaves the directory, gives owner permissions back
 * throughout the tree and removes everything.
 */
#include "ScratchDir.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

ScratchDir::ScratchDir(Enter enter)
{
    std::string pattern = (fs::temp_directory_path() / "marrowfeld-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
    // mkdtemp creates the directory with mode 0700; perms::all widens it to 0777 so that children
    // running as another uid can use it.
    fs::permissions(path_, fs::perms::all);
    if (enter == Enter::Yes)
        entered_.emplace(path_);
}

ScratchDir::~ScratchDir()
{
    // Going back to the earlier directory first keeps the process from standing inside a directory
    // that is being removed.
    entered_.reset(); // out of the tree before it goes
    std::error_code ec;
    // A test may have taken write access away; give it back so that the tree can go.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Symlinks are skipped because changing their permissions would change their targets; an error
    // stops the walk and is left for remove_all to report.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    std::error_code removed;
    fs::remove_all(path_, removed);
    if (removed)
        std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), removed.message().c_str());
}

std::vector<std::string> ScratchDir::Entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
