import QtQuick
import Quillmark.Table as Table

// The table's own 1280x720 area in the table screen, scaled to fill it. It carries the table's
// presenter for what repeaters draw on it (the community cards, the seats and the free-seat
// buttons): their delegates reach the presenter through their parent, this stage.
Item {
    required property Table.GamePanel panel

    width: 1280
    height: 720
}
