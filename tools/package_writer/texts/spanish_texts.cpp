// Spanish texts of the default theme.
#include "package_writer/built_in_languages.h"

namespace package_writer {

BuiltInTextSet SpanishTexts() {
  BuiltInTextSet t;
  t.groups[0] = {"Bienvenido",
                 "",
                 HeadlineMarkup("Bienvenido al asistente de instalación de {p}"),
                 "Este asistente instalará {p} en su equipo.",
                 "Antes de continuar, cierre todos los demás programas que estén en ejecución. Así "
                 "el programa de instalación podrá sustituir los archivos compartidos sin tener que "
                 "reiniciar el equipo.",
                 "Haga clic en Siguiente para continuar o en Cancelar para salir de la instalación."};
  t.groups[1] = {"Información",
                 "Lea la siguiente información importante antes de continuar.",
                 "Lea las notas siguientes antes de instalar {p}.",
                 "",
                 "Gracias por elegir {p}.\n\nEsta versión no requiere ninguna preparación especial. "
                 "El programa de instalación copia los archivos del programa en la carpeta que "
                 "usted elija y crea los accesos directos necesarios para iniciar {p}.",
                 "Cuando esté listo para continuar con la instalación, haga clic en Siguiente."};
  t.groups[2] = {"Acuerdo de licencia",
                 "Lea la siguiente información importante antes de continuar.",
                 "Lea el siguiente acuerdo de licencia. Debe aceptar sus términos antes de "
                 "continuar con la instalación.",
                 "<b>ACUERDO DE LICENCIA PARA EL USUARIO FINAL</b>\n\n"
                 "Este acuerdo se establece entre usted y el editor de {p}. Al instalar, copiar o "
                 "utilizar de cualquier otro modo el software, usted acepta quedar obligado por "
                 "sus términos.\n\n"
                 "1. CONCESIÓN DE LICENCIA. Puede instalar y utilizar una copia del software en un "
                 "equipo.\n\n"
                 "2. RESTRICCIONES. No puede alquilar, arrendar ni prestar el software, ni aplicar "
                 "ingeniería inversa, descompilarlo o desensamblarlo, salvo en la medida en que la "
                 "ley lo permita expresamente.\n\n"
                 "3. SIN GARANTÍA. El software se proporciona «tal cual», sin garantía de ningún "
                 "tipo. Todo el riesgo en cuanto a su calidad y rendimiento corre por su cuenta."
                 "\n\n"
                 "4. LIMITACIÓN DE RESPONSABILIDAD. En ningún caso el editor será responsable de "
                 "los daños derivados del uso o de la imposibilidad de usar el software.",
                 "&Acepto el acuerdo",
                 "&No acepto el acuerdo"};
  t.groups[3] = {"Seleccione la carpeta de destino",
                 "¿Dónde debe instalarse {p}?",
                 "El programa de instalación instalará {p} en la carpeta siguiente.",
                 "Para continuar, haga clic en Siguiente. Si desea seleccionar otra carpeta, "
                 "escriba su nombre abajo o haga clic en el botón «...».",
                 "Si la carpeta no existe, el programa de instalación le ofrecerá crearla.",
                 "",
                 "Necesario:",
                 "Disponible:",
                 "%d MB"};
  t.groups[4] = {"Listo para instalar",
                 "El programa de instalación está listo para instalar {p} en su equipo.",
                 "Haga clic en Instalar para continuar con la instalación, o en Atrás si desea "
                 "revisar o cambiar la carpeta de destino.",
                 "<b>Carpeta de destino:</b>\n      %s",
                 "",
                 ""};
  t.groups[5] = {"Instalando",
                 "Espere mientras se instala {p} en su equipo.",
                 "Extrayendo archivos...",
                 "Esto puede tardar unos minutos.",
                 "",
                 ""};
  t.groups[6] = {"Finalizando la instalación",
                 "",
                 HeadlineMarkup("Finalizando el asistente de instalación de {p}"),
                 "El programa de instalación ha terminado de instalar {p} en su equipo.",
                 "Haga clic en Finalizar para salir de la instalación.",
                 HeadlineMarkup("La instalación no se ha completado") +
                     "\n\n%s\n\nHaga clic en Finalizar para salir de la instalación.",
                 "&Ver la documentación",
                 "&Ejecutar {p}",
                 "El programa de instalación debe reiniciar el equipo para terminar de instalar "
                 "{p}.\n\nGuarde su trabajo y haga clic en Reiniciar ahora, o en Cancelar para "
                 "reiniciar más tarde.",
                 ""};
  t.groups[7] = IndexedTexts(
      39,
      {{0, "Instalación de {p}"},
       {1, "Seleccione la carpeta en la que se instalará {p}:"},
       {4, "Comprobando la carpeta de destino y el espacio libre en disco..."},
       {5, "No se puede utilizar la carpeta elegida.\n\nElija otra carpeta de destino."},
       {6, "La carpeta de destino no existe.\n\n¿Desea que el programa de instalación la cree?"},
       {7, "Algunos de los archivos que el programa de instalación va a sustituir son de solo "
           "lectura.\n\n¿Desea sustituirlos de todos modos?"},
       {11, "El disco no tiene espacio libre suficiente para {p}.\n\n¿Desea continuar de todos "
            "modos?"},
       {12, "No hay memoria suficiente para instalar %s. Cierre otros programas y vuelva a "
            "ejecutar la instalación."},
       {13, "La instalación de {p} no ha terminado.\n\n¿Desea detener la instalación?"},
       {14, "La instalación no ha terminado. Si sale ahora, {p} no se instalará.\n\n¿Desea salir "
            "de la instalación?"},
       {15, "La instalación de {p} no se ha completado. Puede volver a ejecutar la instalación en "
            "cualquier momento."},
       {16, "No se pueden abrir los datos de instalación de %s."},
       {17, "No se puede crear el archivo temporal %s. Compruebe que se puede escribir en la "
            "carpeta de destino."},
       {18, "No se pueden leer los datos de instalación de %s. Si la instalación se ejecuta desde "
            "un disco, compruébelo y vuelva a ejecutarla."},
       {19, "No se puede escribir %s. Es posible que el disco esté lleno o protegido contra "
            "escritura."},
       {21, "El archivo %s no coincide con los datos de instalación y la instalación se ha "
            "detenido."},
       {22, "No se puede sustituir el archivo %s porque se ha denegado el acceso."},
       {28, "Inserte el disco %d y haga clic en Aceptar."},
       {29, "El archivo existente\n%s\nes más reciente que el que se va a instalar.\n\n¿Desea "
            "sustituirlo por el archivo más antiguo?"},
       {30, "El archivo existente\n%s\nestá en un idioma distinto del que se va a instalar.\n\n"
            "¿Desea sustituirlo?"},
       {31, "El archivo de instalación está dañado o incompleto. Obtenga una nueva copia y vuelva "
            "a ejecutar la instalación."},
       {32, "Los datos del archivo %s están dañados.\n\n¿Desea instalarlo de todos modos?"},
       {33, "No se ha modificado nada en este equipo."},
       {34, "Algunos cambios no se pudieron deshacer. Ejecute el desinstalador de {p} para "
            "quitar lo que queda."},
       {35, "Ya hay instalada una versión más reciente de {p} (%s). El programa de "
            "instalación no puede instalar una versión anterior encima."},
       {36, "Seleccione el idioma que se usará durante la instalación:"},
       {37, "Aceptar"},
       {38, "Algunos cambios no se pudieron deshacer. No hay desinstalador: quite manualmente "
            "lo que queda de {p}."}});
  t.groups[8] = {"< A&trás",   "&Siguiente >", "Cancelar", "&Instalar",
                 "&Finalizar", "Cancelar",     "&Reiniciar ahora", "&Cerrar"};
  t.groups[9] = IndexedTexts(
      35,
      {
       {0, "Seleccione los componentes"},
       {1, "¿Qué componentes deben instalarse?"},
       {2, "Marque los componentes que desea instalar y desmarque los demás; luego haga clic en Siguiente."},
       {3, "T&ipo:"},
       {4, "Instalación personalizada"},
       {5, "La selección actual requiere al menos %s de espacio en disco."},
       {6, "Señale un componente para ver su descripción."},
       {7, "Descripción"},
       {8, "Espacio en disco: %s"},
       {10, "Seleccione las tareas adicionales"},
       {11, "¿Qué tareas adicionales deben realizarse?"},
       {12, "Seleccione las tareas adicionales que el programa de instalación debe realizar al instalar {p} y haga clic en Siguiente."},
       {20, "Seleccione la carpeta del menú Inicio"},
       {21, "¿Dónde debe colocar el programa de instalación los accesos directos del programa?"},
       {22, "El programa de instalación creará los accesos directos del programa en la siguiente carpeta del menú Inicio."},
       {23, "Para continuar, haga clic en Siguiente. Si desea seleccionar otra carpeta, escriba su nombre o elíjala de la lista."},
       {24, "&No crear una carpeta en el menú Inicio"},
       {25, "El nombre de la carpeta del menú Inicio no es válido. Debe designar una carpeta dentro de la carpeta Programas: no puede estar vacío, empezar por una barra invertida o una unidad, contener «..» ni ninguno de los caracteres < > : \" / | ? *."},
       {26, "La línea de comandos nombra una opción que este programa de instalación no ofrece: %s.\n\nLa instalación terminará ahora sin instalar nada."},
       {30, "Tipo de instalación:"},
       {31, "Componentes seleccionados:"},
       {32, "Carpeta del menú Inicio:"},
       {33, "Tareas adicionales:"},
       {34, "(ningún acceso directo en el menú Inicio)"}});
  // The uninstaller's texts (section 4660), "%s" as there.
  t.uninstaller = {"",
                 "Desinstalación de %s",
                 "¿Desea eliminar %s y todos sus componentes?",
                 "Eliminando %s",
                 "%s se ha eliminado de su equipo.",
                 "%s se ha eliminado. Algunos archivos se eliminarán cuando se reinicie Windows.",
                 "No se pudieron eliminar algunas partes de %s. Ejecute de nuevo la desinstalación para quitar lo que queda.",
                 "Ningún otro programa utiliza ya el archivo compartido %s. ¿Desea eliminarlo?"};
  return t;
}

}  // namespace package_writer
