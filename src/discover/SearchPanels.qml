import QtQuick
import Ovenda.Kit
import Ovenda.Discover

// The search screen's drop-downs over the whole tab interface, from `panelTop` down: the dimming
// mask and the sort, letter and genre panels, each made the first time it is asked for and
// kept, with its highlighted choice, while the screen lives.
Item {
    id: panels
    required property SearchVC vc
    property real panelTop: 0 // the bottom edge of the filter bar

    DimMask {
        objectName: "mask"
        y: panels.panelTop
        width: panels.width
        height: panels.height - panels.panelTop
        visible: panels.vc.shownPanel !== SearchVC.NoPanel
        onTapped: panels.vc.maskClick()
    }
    Loader {
        id: sortView
        objectName: "sortView"
        y: panels.panelTop
        width: panels.width
        active: panels.vc.sortViewMade
        visible: panels.vc.shownPanel === SearchVC.SortPanel
        sourceComponent: SortView {}
    }
    Connections {
        target: sortView.item as SortView
        function onChosen(row: int) { panels.vc.discountTap(row) }
    }
    Loader {
        id: wordView
        objectName: "wordView"
        y: panels.panelTop
        width: panels.width
        active: panels.vc.wordViewMade
        visible: panels.vc.shownPanel === SearchVC.WordPanel
        sourceComponent: WordView {}
    }
    Connections {
        target: wordView.item as WordView
        function onChooseWord(letter: string) { panels.vc.chooseWord(letter) }
    }
    Loader {
        id: genreView
        objectName: "genreView"
        y: panels.panelTop
        width: panels.width
        active: panels.vc.genreViewMade
        visible: panels.vc.shownPanel === SearchVC.GenrePanel
        sourceComponent: GenreView {}
    }
    Binding {
        target: genreView.item
        property: "genres"
        value: panels.vc.genreAry
        when: genreView.status === Loader.Ready
    }
    Connections {
        target: genreView.item as GenreView
        function onChooseGenre(genre: var) { panels.vc.chooseGenre(genre) }
    }
}
