import QtQuick

// The row of mini tables inside its scrolling view (`view`): reveal(tile) scrolls the view so
// that the tile is in sight.
Row {
    required property Flickable view

    function reveal(tile: Item) {
        const left = tile.x
        const right = tile.x + tile.width + padding
        if (left < view.contentX)
            view.contentX = Math.max(0, left - padding)
        else if (right > view.contentX + view.width)
            view.contentX = Math.min(view.contentWidth - view.width, right - view.width)
    }
}
