# Shared by the scripts in tools/: Wine settings, template prefix, Xvfb.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

# Without a sound card the DirectSound renderer needs an ALSA default device.
plumora_make_home() {
    mkdir -p "$1/Documents"
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$1/.asoundrc"
}

# Without a window manager Wine waits for one on every show and destroy unless
# "Managed" is off. A program that crashes ends at once with its backtrace on stderr,
# instead of waiting behind the crash dialog until the test's time runs out.
plumora_tune_prefix() {
    WINEPREFIX="$1" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    WINEPREFIX="$1" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    WINEPREFIX="$1" wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
}

# plumora_template_prefix ROOT: makes ROOT/template/{prefix,home} once.
plumora_template_prefix() {
    local root=$1
    exec 9>"$root/.template.lock"
    flock 9
    if [ ! -f "$root/template/ready" ]; then
        rm -rf "$root/template"
        mkdir -p "$root/template"
        plumora_make_home "$root/template/home"
        HOME="$root/template/home" WINEPREFIX="$root/template/prefix" wineboot -i >/dev/null 2>&1
        HOME="$root/template/home" plumora_tune_prefix "$root/template/prefix"
        # A test program that crashes ends at once instead of waiting in the debugger.
        HOME="$root/template/home" WINEPREFIX="$root/template/prefix" wine reg delete \
            'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
        WINEPREFIX="$root/template/prefix" wineserver -w
        touch "$root/template/ready"
    fi
    flock -u 9
    exec 9>&-
}

# plumora_clone_prefix ROOT RUN: copies the template into RUN/prefix and RUN/home and
# points the user folders (Documents and the like) into the new HOME.
plumora_clone_prefix() {
    local root=$1 run=$2 link target dir
    # The system folders hold some 700 MB of libraries that Wine only reads: they are
    # hard-linked; everything else, the registry files above all, is copied.
    mkdir -p "$run/prefix"
    tar -C "$root/template/prefix" --exclude=./drive_c/windows/system32 \
        --exclude=./drive_c/windows/syswow64 --exclude=./drive_c/windows/winsxs -cf - . |
        tar -C "$run/prefix" -xf -
    for dir in system32 syswow64 winsxs; do
        if [ -d "$root/template/prefix/drive_c/windows/$dir" ]; then
            cp -al "$root/template/prefix/drive_c/windows/$dir" "$run/prefix/drive_c/windows/$dir"
        fi
    done
    cp -a "$root/template/home" "$run/home"
    while IFS= read -r link; do
        target=$(readlink "$link")
        ln -sfn "$run/home${target#"$root/template/home"}" "$link"
    done < <(find "$run/prefix/drive_c/users" -type l -lname "$root/template/home*")
}

# plumora_ensure_display DIR: starts Xvfb when no DISPLAY is set.
plumora_xvfb_pid=
plumora_ensure_display() {
    if [ -n "${DISPLAY:-}" ]; then return; fi
    local n
    for n in $(seq 90 190); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
            plumora_xvfb_pid=$!
            export DISPLAY=":$n"
            local i
            for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return; sleep 0.1; done
            return
        fi
    done
}
plumora_stop_display() {
    if [ -n "$plumora_xvfb_pid" ]; then kill "$plumora_xvfb_pid" 2>/dev/null || true; fi
}
