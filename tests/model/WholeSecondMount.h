#pragma once

#include <string>

// A small file system whose times are whole seconds, as on file systems that keep no finer
// ones: ext4 with 128-byte inodes, made in an image file and mounted through a loop device. A
// rewrite within the second of the last change leaves such a file's stamp as it was. Needs
// root (the tests run as root); throws std::runtime_error when it cannot be made or mounted.
class WholeSecondMount {
public:
    WholeSecondMount();
    ~WholeSecondMount(); // unmounts and removes it all
    WholeSecondMount(const WholeSecondMount&) = delete;
    WholeSecondMount& operator=(const WholeSecondMount&) = delete;

    const std::string& path() const { return mount_point_; }

private:
    std::string dir_;         // holds the image and the mount point
    std::string mount_point_;
};
