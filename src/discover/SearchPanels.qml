import QtQuick
import Ovenda.Kit
import Ovenda.Discover

// The search screen's filter state and its drop-downs over the whole tab interface, from
// `panelTop` down: the dimming mask and the sort, letter and genre panels, each made the
// first time it is asked for and kept, with its highlighted choice, while the screen lives.
Item {
    id: panels
    required property SearchVC vc
    property real panelTop: 0 // the bottom edge of the filter bar

    enum Panel { None, Sort, Word, Genre }
    // The filter button shown as chosen (SearchVC.Filter) and the panel shown.
    property int activeFilter: SearchVC.NoFilter
    property int shownPanel: SearchPanels.None
    property bool sortViewMade: false
    property bool wordViewMade: false

    // "最新", "折扣", "类型", "字母".
    function filterTapped(filter: int) {
        activeFilter = filter
        if (filter === SearchVC.Newest) {
            shownPanel = SearchPanels.None
            vc.to_zx()
        } else if (filter === SearchVC.Discount) {
            sortViewMade = true
            shownPanel = SearchPanels.Sort
        } else if (filter === SearchVC.Letter) {
            wordViewMade = true
            shownPanel = SearchPanels.Word
        } else if (vc.genresLoaded) {
            shownPanel = SearchPanels.Genre
        } else {
            shownPanel = SearchPanels.None // until the genres are in
            vc.to_lx()
        }
    }

    // Back closes the panel shown, as a tap on the mask does.
    readonly property bool covering: visible && shownPanel !== SearchPanels.None
    function goBack() { shownPanel = SearchPanels.None }

    function closeAll() {
        shownPanel = SearchPanels.None
        activeFilter = SearchVC.NoFilter
    }

    Connections {
        target: panels.vc
        // Shown unless the user has turned to another filter while waiting.
        function onGenresArrived() {
            if (panels.activeFilter === SearchVC.Genre)
                panels.shownPanel = SearchPanels.Genre
        }
    }

    DimMask {
        objectName: "mask"
        y: panels.panelTop
        width: panels.width
        height: panels.height - panels.panelTop
        visible: panels.shownPanel !== SearchPanels.None
        onTapped: panels.shownPanel = SearchPanels.None
    }
    Loader {
        id: sortView
        objectName: "sortView"
        y: panels.panelTop
        width: panels.width
        active: panels.sortViewMade
        visible: panels.shownPanel === SearchPanels.Sort
        sourceComponent: SortView {}
    }
    Connections {
        target: sortView.item as SortView
        function onChosen(row: int) {
            panels.shownPanel = SearchPanels.None
            panels.vc.discountTap(row)
        }
    }
    Loader {
        id: wordView
        objectName: "wordView"
        y: panels.panelTop
        width: panels.width
        active: panels.wordViewMade
        visible: panels.shownPanel === SearchPanels.Word
        sourceComponent: WordView {}
    }
    Connections {
        target: wordView.item as WordView
        function onChooseWord(letter: string) {
            panels.shownPanel = SearchPanels.None
            panels.vc.chooseWord(letter)
        }
    }
    Loader {
        id: genreView
        objectName: "genreView"
        y: panels.panelTop
        width: panels.width
        active: panels.vc.genresLoaded
        visible: panels.shownPanel === SearchPanels.Genre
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
        function onChooseGenre(genre: var) {
            panels.shownPanel = SearchPanels.None
            panels.vc.chooseGenre(genre)
        }
    }
}
