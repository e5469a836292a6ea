#pragma once
// Resource ids shared by the resource script and the code.

#define IDR_MAINFRAME 128    // player: icon, menu, accelerators
#define IDR_MNGRFRAME 310    // manager frame: menu, accelerators
#define IDM_MNGRCONTEXT 311  // manager item list context menu

// Strings.
#define IDS_OLE_INIT_FAILED 100
#define IDS_NO_MEDIA 101
#define IDS_ALL_FILES 102
#define IDS_MARK 105
#define IDS_SET_MARK 106
#define IDS_PLAY 107
#define IDS_PAUSE 108
#define IDS_STOP 109
#define IDS_QUEUE 110
#define IDS_COL_TITLE 111
#define IDS_COL_ALBUM 112
#define IDS_COL_ARTIST 113
#define IDS_COL_TRACK 115
#define IDS_COL_DURATION 117
#define IDS_LOOP 118
#define IDS_CLEAR_LOOP 119
#define IDS_NEW_PLAYLIST 120
#define IDS_MUTE 121
#define IDS_VOLUME 122
#define IDS_REPEAT_1 123
#define IDS_REPEAT 124
#define IDS_REPEAT_OFF 125
#define IDS_SHUFFLE 126
#define IDS_SHUFFLE_OFF 127
#define IDS_DROP_ADD 130   // drop description over the manager
#define IDS_DROP_PLAY 131  // drop description over the player and the video window
#define IDS_DVD_TITLE 132
#define IDS_DVD_CHAPTER 133
#define IDS_PREFERENCES 135
#define IDS_INT_RANGE 136  // the range validation's message: %d and %d
#define IDS_PLAYLIST_FILES 137
#define IDS_SAVE_FAILED 138        // %ls the file, %ls the system's message
#define IDS_REMOTE_LEFT_OUT_1 139  // the manager's title after an add left out one web entry
#define IDS_REMOTE_LEFT_OUT 140    // ... %u of them
#define IDS_STATUS_ENTRIES 141     // the manager's status line: %ls entries, %ls the length
#define IDS_STATUS_ONE_ENTRY 142   // ... %ls the length
#define IDS_STATUS_FOUND 143       // ... while searching: %ls found, %ls in all, %ls the length
#define IDS_FAIL_NOT_FOUND 145     // why an entry could not be opened (its row's tooltip)
#define IDS_FAIL_FORMAT 146
#define IDS_FAIL_TIMEOUT 147
#define IDS_FAIL_BUSY 148
#define IDS_FAIL_ACCESS 149
#define IDS_FAIL_OTHER 150  // %08X the error code
#define IDS_NEXT 160        // the taskbar button's tooltip
#define IDS_PREVIOUS 161
#define IDS_UNDO 170  // the Edit menu's Undo with the step's name: %ls
#define IDS_REDO 171
#define IDS_UNDO_NONE 172  // ... with nothing to undo
#define IDS_REDO_NONE 173
#define IDS_STEP_DELETE 174  // the names of the steps Undo and Redo take
#define IDS_STEP_CUT 175
#define IDS_STEP_PASTE 176
#define IDS_STEP_DROP 177
#define IDS_STEP_QUEUE 178
#define IDS_STEP_PLAY 179
#define IDS_STEP_DELETE_PLAYLIST 180
#define IDS_STEP_NEW_PLAYLIST 181

// Preferences pages and the File Types dialog.
#define IDD_PAGE_GENERAL 313
#define IDD_PAGE_VIDEO 314
#define IDD_PAGE_ABOUT 315
#define IDD_FILE_TYPES 316
#define IDC_ASSOCIATE 1002
#define IDC_RENDERER 1003
#define IDC_CHANGE_COLOR 1005
#define IDC_COLOR_SWATCH 1006
#define IDC_WEBSITE_LINK 1008
#define IDC_WHEEL_SPIN 1009
#define IDC_WHEEL_SECONDS 1010  // also the File Types dialog's edit

// Framework commands.
#define ID_FILE_OPEN 57601
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_FIND 57636
#define ID_EDIT_PASTE 57637
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_APP_ABOUT 57664

// Player commands.
#define ID_PLAY_PAUSE 32774
#define ID_PLAY_STOP 32777
#define ID_PLAY_RESTART 32778
#define ID_PLAY_NEXT 32779
#define ID_PLAY_PREVIOUS 32780
#define ID_VIEW_FULLSCREEN 32783
#define ID_VIEW_ZOOMIN 32785
#define ID_VIEW_ZOOMOUT 32786
#define ID_VIEW_NEWWINDOW 32796
#define ID_SWITCH_PLAYLIST 32801
#define ID_APP_EXIT_PLAYER 32803
#define ID_SHOW_CONTROL 32809
#define ID_GOTO_BOOKMARK1 32810  // .. 32818
#define ID_SET_BOOKMARK1 32820   // .. 32828
#define ID_LOOP_MARKS1 32830     // .. 32837
#define ID_CLEAR_LOOP 32840
#define ID_HELP_WEBSITE 32848
#define ID_SHUFFLE 32852
#define ID_VOLUME_UP 32853
#define ID_VOLUME_DOWN 32854
#define ID_MUTE 32855
#define ID_REPEAT_CYCLE 32867
#define ID_REPEAT_ONE 32868
#define ID_REPEAT_OFF 32869
#define ID_FILE_LOCATION 32886
#define ID_FILE_PROPERTIES 32887
#define ID_PLAY_DVD 32893
#define ID_PREFERENCES 32896
#define ID_NEW_PLAYLIST 32862
#define ID_DELETE_PLAYLIST 32863
#define ID_RENAME_PLAYLIST 32864
#define ID_QUEUE 32776
#define ID_TOGGLE_EXCLUDE 32890
#define ID_ALWAYS_ON_TOP 32897
#define ID_FILE_ADD_FOLDER 32898
#define ID_FILE_SAVE_PLAYLIST 32899  // the shown list
#define ID_TAB_SAVE_PLAYLIST 32900   // the list of the tab whose menu is open
