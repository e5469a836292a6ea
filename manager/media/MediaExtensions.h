#pragma once
// The file name extensions the program takes when it walks a folder: media that the tag
// reader reads or the platform's filters play, CUE sheets and playlist files. This is
// not the "Exts" setting, which names the types the program is registered for.
#include <string_view>
#include <vector>

enum class ExtensionKind { None, Media, Cue, Playlist };

// What a file of this name is taken for. pathOrExtension is a path or a file name (the
// extension is what follows the last "." of its last part, after "\" or "/"), or a bare
// extension with or without its dot ("mp3", ".mp3"). Letters compare without regard to
// ASCII case.
ExtensionKind ExtensionKindOf(std::u16string_view pathOrExtension);

bool IsMediaExtension(std::u16string_view pathOrExtension);
bool IsCueExtension(std::u16string_view pathOrExtension);
// m3u, m3u8, pls, xspf and wpl: the formats ParsePlaylist reads.
bool IsPlaylistExtension(std::u16string_view pathOrExtension);

// The extensions of one kind, in small letters without the dot, in alphabetical order
// (for a file dialog's filter, say).
std::vector<std::u16string_view> ExtensionsOf(ExtensionKind kind);
