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
        objectName: "sortView"
        y: panels.panelTop
        width: panels.width
        active: panels.vc.sortViewMade
        visible: panels.vc.shownPanel === SearchVC.SortPanel
        sourceComponent: SortView {
            onChosen: row => panels.vc.discountTap(row)
        }
    }
    Loader {
        objectName: "wordView"
        y: panels.panelTop
        width: panels.width
        active: panels.vc.wordViewMade
        visible: panels.vc.shownPanel === SearchVC.WordPanel
        sourceComponent: WordView {
            onChooseWord: letter => panels.vc.chooseWord(letter)
        }
    }
    Loader {
        objectName: "genreView"
        y: panels.panelTop
        width: panels.width
        active: panels.vc.genreViewMade
        visible: panels.vc.shownPanel === SearchVC.GenrePanel
        sourceComponent: GenreView {
            genres: panels.vc.genreAry
            onChooseGenre: genre => panels.vc.chooseGenre(genre)
        }
    }
}
