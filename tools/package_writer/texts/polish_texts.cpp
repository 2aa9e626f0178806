// Polish texts of the default theme (shown in code page 1250).
#include "package_writer/built_in_languages.h"

namespace package_writer {

BuiltInTextSet PolishTexts() {
  BuiltInTextSet t;
  t.groups[0] = {"Witamy",
                 "",
                 HeadlineMarkup("Witamy w kreatorze instalacji programu {p}"),
                 "Ten kreator zainstaluje program {p} na tym komputerze.",
                 "Przed kontynuowaniem zamknij wszystkie inne uruchomione programy. Instalator "
                 "będzie mógł wtedy zastąpić pliki współdzielone bez ponownego uruchamiania "
                 "komputera.",
                 "Kliknij przycisk Dalej, aby kontynuować, lub Anuluj, aby zakończyć instalację."};
  t.groups[1] = {"Informacje",
                 "Przed kontynuowaniem przeczytaj poniższe ważne informacje.",
                 "Przeczytaj poniższe uwagi przed zainstalowaniem programu {p}.",
                 "",
                 "Dziękujemy za wybranie programu {p}.\n\nTa wersja nie wymaga żadnych "
                 "specjalnych przygotowań. Instalator skopiuje pliki programu do wybranego "
                 "folderu i utworzy skróty potrzebne do uruchomienia programu {p}.",
                 "Gdy zechcesz kontynuować instalację, kliknij przycisk Dalej."};
  t.groups[2] = {"Umowa licencyjna",
                 "Przed kontynuowaniem przeczytaj poniższe ważne informacje.",
                 "Przeczytaj poniższą umowę licencyjną. Aby kontynuować instalację, musisz "
                 "zaakceptować jej warunki.",
                 "<b>UMOWA LICENCYJNA UŻYTKOWNIKA KOŃCOWEGO</b>\n\n"
                 "Niniejsza umowa zostaje zawarta między Tobą a wydawcą programu {p}. Instalując, "
                 "kopiując lub w inny sposób używając oprogramowania, zgadzasz się przestrzegać "
                 "jej warunków.\n\n"
                 "1. UDZIELENIE LICENCJI. Możesz zainstalować i używać jednej kopii "
                 "oprogramowania na jednym komputerze.\n\n"
                 "2. OGRANICZENIA. Nie wolno wynajmować, dzierżawić ani użyczać oprogramowania, "
                 "ani poddawać go inżynierii wstecznej, dekompilacji lub deasemblacji, chyba że "
                 "prawo wyraźnie na to zezwala.\n\n"
                 "3. BRAK GWARANCJI. Oprogramowanie jest dostarczane w stanie, w jakim jest "
                 "(„as is”), bez jakiejkolwiek gwarancji. Całe ryzyko związane z jego jakością i "
                 "działaniem ponosisz Ty.\n\n"
                 "4. OGRANICZENIE ODPOWIEDZIALNOŚCI. Wydawca w żadnym wypadku nie ponosi "
                 "odpowiedzialności za szkody wynikające z używania oprogramowania lub z "
                 "niemożności jego używania.",
                 "&Akceptuję warunki umowy",
                 "&Nie akceptuję warunków umowy"};
  t.groups[3] = {"Wybierz folder docelowy",
                 "Gdzie ma zostać zainstalowany program {p}?",
                 "Instalator zainstaluje program {p} w następującym folderze.",
                 "Aby kontynuować, kliknij przycisk Dalej. Jeśli chcesz wybrać inny folder, wpisz "
                 "jego nazwę poniżej lub kliknij przycisk „...”.",
                 "Jeśli folder nie istnieje, instalator zaproponuje jego utworzenie.",
                 "",
                 "Wymagane:",
                 "Dostępne:",
                 "%d MB"};
  t.groups[4] = {"Gotowy do instalacji",
                 "Instalator jest gotowy do zainstalowania programu {p} na tym komputerze.",
                 "Kliknij przycisk Instaluj, aby rozpocząć instalację, lub Wstecz, jeśli chcesz "
                 "przejrzeć lub zmienić folder docelowy.",
                 "<b>Folder docelowy:</b>\n      %s",
                 "",
                 ""};
  t.groups[5] = {"Instalowanie",
                 "Zaczekaj, aż instalator zainstaluje program {p} na tym komputerze.",
                 "Wypakowywanie plików...",
                 "Może to potrwać kilka minut.",
                 "",
                 ""};
  t.groups[6] = {"Kończenie instalacji",
                 "",
                 HeadlineMarkup("Kończenie pracy kreatora instalacji programu {p}"),
                 "Instalator zakończył instalowanie programu {p} na tym komputerze.",
                 "Kliknij przycisk Zakończ, aby zamknąć instalator.",
                 HeadlineMarkup("Instalacja nie została ukończona") +
                     "\n\n%s\n\nKliknij przycisk Zakończ, aby zamknąć instalator.",
                 "&Pokaż dokumentację",
                 "&Uruchom program {p}",
                 "Aby dokończyć instalację programu {p}, instalator musi ponownie uruchomić "
                 "komputer.\n\nZapisz swoją pracę, a następnie kliknij przycisk Uruchom ponownie "
                 "teraz lub Anuluj, aby uruchomić komputer ponownie później.",
                 ""};
  t.groups[7] = IndexedTexts(
      39,
      {{0, "Instalator programu {p}"},
       {1, "Wybierz folder, w którym instalator ma zainstalować program {p}:"},
       {4, "Sprawdzanie folderu docelowego i wolnego miejsca na dysku..."},
       {5, "Nie można użyć wybranego folderu.\n\nWybierz inny folder docelowy."},
       {6, "Folder docelowy nie istnieje.\n\nCzy instalator ma go utworzyć?"},
       {7, "Niektóre pliki, które instalator ma zastąpić, są tylko do odczytu.\n\nCzy mimo to "
           "je zastąpić?"},
       {11, "Na dysku brakuje wolnego miejsca na program {p}.\n\nCzy mimo to kontynuować?"},
       {12, "Brakuje pamięci, aby zainstalować %s. Zamknij inne programy i uruchom instalator "
            "ponownie."},
       {13, "Instalator nie zakończył instalowania programu {p}.\n\nCzy przerwać instalację?"},
       {14, "Instalacja nie została ukończona. Jeśli zakończysz teraz, program {p} nie zostanie "
            "zainstalowany.\n\nCzy zakończyć instalację?"},
       {15, "Instalacja programu {p} nie została ukończona. Instalator można uruchomić ponownie "
            "w dowolnym momencie."},
       {16, "Instalator nie może otworzyć danych instalacyjnych w %s."},
       {17, "Instalator nie może utworzyć pliku tymczasowego %s. Sprawdź, czy w folderze "
            "docelowym można zapisywać."},
       {18, "Instalator nie może odczytać danych instalacyjnych z %s. Jeśli instalator działa z "
            "dysku, sprawdź dysk i uruchom instalator ponownie."},
       {19, "Instalator nie może zapisać %s. Dysk może być pełny lub zabezpieczony przed "
            "zapisem."},
       {21, "Plik %s nie jest zgodny z danymi instalacyjnymi; instalacja została przerwana."},
       {22, "Instalator nie może zastąpić pliku %s, ponieważ odmówiono dostępu."},
       {28, "Włóż dysk %d i kliknij przycisk OK."},
       {29, "Istniejący plik\n%s\njest nowszy niż plik, który instalator ma zainstalować.\n\n"
            "Czy zastąpić go starszym plikiem?"},
       {30, "Istniejący plik\n%s\njest w innym języku niż plik, który instalator ma "
            "zainstalować.\n\nCzy go zastąpić?"},
       {31, "Plik instalatora jest uszkodzony lub niekompletny. Pobierz nową kopię instalatora "
            "i uruchom go ponownie."},
       {32, "Dane pliku %s są uszkodzone.\n\nCzy mimo to go zainstalować?"},
       {33, "Na tym komputerze niczego nie zmieniono."},
       {34, "Niektórych zmian nie udało się cofnąć. Uruchom dezinstalator programu {p}, aby "
            "usunąć pozostałości."},
       {35, "Nowsza wersja programu {p} (%s) jest już zainstalowana. Instalator nie może "
            "zainstalować na niej starszej wersji."},
       {36, "Wybierz język, który będzie używany podczas instalacji:"},
       {37, "OK"},
       {38, "Niektórych zmian nie udało się cofnąć. Nie ma dezinstalatora: usuń ręcznie "
            "pozostałości programu {p}."}});
  t.groups[8] = {"< &Wstecz",  "&Dalej >", "Anuluj", "&Instaluj",
                 "&Zakończ",   "Anuluj",   "&Uruchom ponownie teraz", "Za&mknij"};
  t.groups[9] = IndexedTexts(
      35,
      {
       {0, "Wybierz składniki"},
       {1, "Które składniki mają zostać zainstalowane?"},
       {2, "Zaznacz składniki do zainstalowania, wyczyść pozostałe i kliknij przycisk Dalej."},
       {3, "&Typ:"},
       {4, "Instalacja niestandardowa"},
       {5, "Bieżący wybór wymaga co najmniej %s miejsca na dysku."},
       {6, "Wskaż składnik, aby zobaczyć jego opis."},
       {7, "Opis"},
       {8, "Miejsce na dysku: %s"},
       {10, "Wybierz zadania dodatkowe"},
       {11, "Które zadania dodatkowe mają zostać wykonane?"},
       {12, "Wybierz zadania dodatkowe, które instalator ma wykonać podczas instalowania programu {p}, a następnie kliknij przycisk Dalej."},
       {20, "Wybierz folder menu Start"},
       {21, "Gdzie instalator ma umieścić skróty programu?"},
       {22, "Instalator utworzy skróty programu w następującym folderze menu Start."},
       {23, "Aby kontynuować, kliknij przycisk Dalej. Jeśli chcesz wybrać inny folder, wpisz jego nazwę lub wybierz go z listy."},
       {24, "&Nie twórz folderu w menu Start"},
       {25, "Nazwa folderu menu Start jest nieprawidłowa. Musi wskazywać folder wewnątrz folderu Programy: nie może być pusta, zaczynać się od ukośnika odwrotnego ani od dysku, zawierać „..” ani żadnego ze znaków < > : \" / | ? *."},
       {26, "Wiersz polecenia wskazuje wybór, którego ten instalator nie oferuje: %s.\n\nInstalator zakończy teraz pracę, niczego nie instalując."},
       {30, "Typ instalacji:"},
       {31, "Wybrane składniki:"},
       {32, "Folder menu Start:"},
       {33, "Zadania dodatkowe:"},
       {34, "(brak skrótów w menu Start)"}});
  // The uninstaller's texts (section 4660), "%s" as there.
  t.uninstaller = {"",
                 "Dezinstalacja programu %s",
                 "Czy usunąć program %s i wszystkie jego składniki?",
                 "Usuwanie %s",
                 "Program %s został usunięty z komputera.",
                 "Program %s został usunięty. Niektóre pliki zostaną usunięte po ponownym uruchomieniu systemu Windows.",
                 "Nie udało się usunąć niektórych części programu %s. Uruchom dezinstalację ponownie, aby usunąć pozostałe elementy.",
                 "Plik współdzielony %s nie jest już używany przez żaden inny program. Czy go usunąć?"};
  return t;
}

}  // namespace package_writer
