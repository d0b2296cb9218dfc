import QtQuick
import Quillmark.History as History

// The replay table's area, 1280x720 table units like the live table's stage; its delegates
// reach the replay through it.
Item {
    required property History.TableReplayPanel replay
    width: 1280
    height: 720
}
