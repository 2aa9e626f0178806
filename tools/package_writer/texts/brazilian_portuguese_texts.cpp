// Portuguese (Brazil) texts of the default theme.
#include "package_writer/built_in_languages.h"

namespace package_writer {

// Builds the Portuguese (Brazil) text set by filling ten numbered groups and a separate
// uninstaller list. A text is known only by its group and position or index, so translating must
// not reorder, add or drop entries. Two kinds of marker stay in the wording for later filling: {p}
// where the product is named, and printf-style %s or %d where a value such as a path, a version or
// a disk number goes.
BuiltInTextSet BrazilianPortugueseTexts() {
  // The statements below each write a different numbered member of t, so their order does not
  // matter, but the group numbers do. A text placed under the wrong number still compiles and
  // simply turns up in the wrong place.
  BuiltInTextSet t;
  // Position 1 is deliberately an empty string. Removing it would move the headline from position
  // 2 to 1 and shift the rest with it. The article in "o {p}" is fixed text, so the product is
  // treated as masculine whatever name goes in.
  t.groups[0] = {"Bem-vindo",
                 "",
                 HeadlineMarkup("Bem-vindo ao assistente de instalação do {p}"),
                 "Este assistente instalará o {p} no seu computador.",
                 "Antes de continuar, feche todos os outros programas em execução. Assim o "
                 "instalador poderá substituir arquivos compartilhados sem precisar reiniciar o "
                 "computador.",
                 "Clique em Avançar para continuar ou em Cancelar para sair do instalador."};
  // Adjacent literals without a comma form one string, so this list has six entries although it
  // spans more lines. The body at position 4 is three literals, and its \n\n separates the thanks
  // from the description. A stray comma inside it would push the closing sentence from position 5
  // to 6.
  t.groups[1] = {"Informações",
                 "Leia as informações importantes a seguir antes de continuar.",
                 "Leia as observações abaixo antes de instalar o {p}.",
                 "",
                 "Obrigado por escolher o {p}.\n\nEsta versão não exige nenhuma preparação "
                 "especial. O instalador copia os arquivos do programa para a pasta que você "
                 "escolher e cria os atalhos necessários para iniciar o {p}.",
                 "Quando estiver pronto para continuar a instalação, clique em Avançar."};
  // The whole agreement is one entry, position 3, between the prompt and the two answers. Each
  // numbered clause but the last ends in \n\n to leave a blank line before the next. The answers
  // at positions 4 and 5 both begin with "Eu", so their & marks sit further on and give the
  // distinct keys C and N.
  t.groups[2] = {"Contrato de Licença",
                 "Leia as informações importantes a seguir antes de continuar.",
                 "Leia o contrato de licença a seguir. Você precisa aceitar seus termos antes de "
                 "continuar a instalação.",
                 "<b>CONTRATO DE LICENÇA DO USUÁRIO FINAL</b>\n\n"
                 "Este contrato é celebrado entre você e o editor do {p}. Ao instalar, copiar ou "
                 "usar o software de qualquer outra forma, você concorda em ficar vinculado aos "
                 "seus termos.\n\n"
                 "1. CONCESSÃO DE LICENÇA. Você pode instalar e usar uma cópia do software em um "
                 "computador.\n\n"
                 "2. RESTRIÇÕES. Você não pode alugar, arrendar ou emprestar o software, nem fazer "
                 "engenharia reversa, descompilá-lo ou desmontá-lo, exceto quando a lei o permitir "
                 "expressamente.\n\n"
                 "3. AUSÊNCIA DE GARANTIA. O software é fornecido \"no estado em que se "
                 "encontra\", sem garantia de qualquer tipo. Todo o risco quanto à sua qualidade e "
                 "ao seu desempenho é seu.\n\n"
                 "4. LIMITAÇÃO DE RESPONSABILIDADE. Em nenhum caso o editor será responsável por "
                 "danos decorrentes do uso ou da impossibilidade de uso do software.",
                 "Eu a&ceito o contrato",
                 "Eu &não aceito o contrato"};
  // The last entry supplies its own unit, so an amount of 250 reads "250 MB", and the value must
  // be an integer to suit %d. Position 5 is an empty placeholder that keeps the two space labels
  // at positions 6 and 7.
  t.groups[3] = {"Selecione a pasta de destino",
                 "Onde o {p} deve ser instalado?",
                 "O instalador instalará o {p} na pasta a seguir.",
                 "Para continuar, clique em Avançar. Se quiser selecionar outra pasta, digite o "
                 "nome dela abaixo ou clique no botão \"...\".",
                 "Se a pasta não existir, o instalador oferecerá criá-la.",
                 "",
                 "Necessário:",
                 "Disponível:",
                 "%d MB"};
  // The folder goes on its own line under a bold label, indented by six spaces: for C:\App the
  // second line is "      C:\App". The button names Instalar and Voltar in the text must stay the
  // same as the labels in group 8.
  t.groups[4] = {"Pronto para instalar",
                 "O instalador está pronto para instalar o {p} no seu computador.",
                 "Clique em Instalar para continuar a instalação ou em Voltar se quiser revisar ou "
                 "alterar a pasta de destino.",
                 "<b>Pasta de destino:</b>\n      %s",
                 "",
                 ""};
  // Six entries as in group 4, with the last two empty. The subtitle at position 1 names the
  // product through {p}, while the status line and the hint below it take no value.
  t.groups[5] = {"Instalando",
                 "Aguarde enquanto o instalador instala o {p} no seu computador.",
                 "Extraindo arquivos...",
                 "Isso pode levar alguns minutos.",
                 "",
                 ""};
  // Position 5 joins the HeadlineMarkup result to a literal with +, because the compiler merges
  // only neighbouring literals, not a call result and a literal. Its %s leaves room for a message
  // between the headline and the closing sentence. The restart text at position 8 goes on with a
  // literal that starts with \n\n, so no comma may be put before it.
  t.groups[6] = {"Concluindo a instalação",
                 "",
                 HeadlineMarkup("Concluindo o assistente de instalação do {p}"),
                 "O instalador terminou de instalar o {p} no seu computador.",
                 "Clique em Concluir para sair do instalador.",
                 HeadlineMarkup("A instalação não foi concluída") +
                     "\n\n%s\n\nClique em Concluir para sair do instalador.",
                 "Ver a &documentação",
                 "&Executar o {p}",
                 "O instalador precisa reiniciar o computador para concluir a instalação do {p}."
                 "\n\nSalve seu trabalho e clique em Reiniciar agora, ou clique em Cancelar para "
                 "reiniciar mais tarde.",
                 ""};
  // Here each text carries its own index, so gaps such as 2, 3, 8 to 10 and 23 to 27 need no empty
  // strings. The first argument is one more than the highest index, 38. Text 35 mixes both
  // markers: {p} is the product and %s the version. Texts 34 and 38 differ in whether an
  // uninstaller exists to remove the leftovers, so they cannot be merged.
  t.groups[7] = IndexedTexts(
      39,
      {{0, "Instalação do {p}"},
       {1, "Selecione a pasta em que o {p} deve ser instalado:"},
       {4, "Verificando a pasta de destino e o espaço livre em disco..."},
       {5, "A pasta escolhida não pode ser usada.\n\nEscolha outra pasta de destino."},
       {6, "A pasta de destino não existe.\n\nDeseja que o instalador a crie?"},
       {7, "Alguns dos arquivos que o instalador vai substituir são somente leitura.\n\nDeseja "
           "substituí-los mesmo assim?"},
       {11, "O disco não tem espaço livre suficiente para o {p}.\n\nDeseja continuar mesmo "
            "assim?"},
       {12, "Não há memória suficiente para instalar %s. Feche outros programas e execute o "
            "instalador novamente."},
       {13, "O instalador não terminou de instalar o {p}.\n\nDeseja interromper a instalação?"},
       {14, "A instalação não foi concluída. Se você sair agora, o {p} não será instalado.\n\n"
            "Deseja sair do instalador?"},
       {15, "A instalação do {p} não foi concluída. Você pode executar o instalador novamente a "
            "qualquer momento."},
       {16, "O instalador não consegue abrir seus dados de instalação em %s."},
       {17, "O instalador não consegue criar o arquivo temporário %s. Verifique se é possível "
            "gravar na pasta de destino."},
       {18, "O instalador não consegue ler os dados de instalação de %s. Se o instalador estiver "
            "sendo executado a partir de um disco, verifique o disco e execute-o novamente."},
       {19, "O instalador não consegue gravar %s. O disco pode estar cheio ou protegido contra "
            "gravação."},
       {21, "O arquivo %s não corresponde aos dados de instalação, e a instalação foi "
            "interrompida."},
       {22, "O instalador não consegue substituir o arquivo %s porque o acesso foi negado."},
       {28, "Insira o disco %d e clique em OK."},
       {29, "O arquivo existente\n%s\né mais recente que o que o instalador vai instalar.\n\n"
            "Deseja substituí-lo pelo arquivo mais antigo?"},
       {30, "O arquivo existente\n%s\nestá em um idioma diferente do que o instalador vai "
            "instalar.\n\nDeseja substituí-lo?"},
       {31, "O arquivo de instalação está danificado ou incompleto. Obtenha uma nova cópia do "
            "instalador e execute-o novamente."},
       {32, "Os dados do arquivo %s estão danificados.\n\nDeseja instalá-lo mesmo assim?"},
       {33, "Nada foi alterado neste computador."},
       {34, "Algumas alterações não puderam ser desfeitas. Execute o desinstalador do {p} "
            "para remover o que restou."},
       {35, "Uma versão mais recente do {p} (%s) já está instalada. O Setup não pode instalar "
            "uma versão mais antiga sobre ela."},
       {36, "Selecione o idioma a ser usado durante a instalação:"},
       {37, "OK"},
       {38, "Algumas alterações não puderam ser desfeitas. Não há desinstalador: remova "
            "manualmente o que restou do {p}."}});
  // The & marks the access key: V, A, I, O, R and F here. Concluir uses its second letter, O.
  // Other texts quote these labels without the &, for example "clique em Avançar", so renaming a
  // button means changing those sentences too. Cancelar appears at positions 2 and 5, and both
  // must remain.
  t.groups[8] = {"< &Voltar",  "&Avançar >", "Cancelar", "&Instalar",
                 "C&oncluir",  "Cancelar",   "&Reiniciar agora", "&Fechar"};
  // The indexes come in blocks: 0 to 8 for components, 10 to 12 for tasks, 20 to 26 for the Start
  // menu folder and the command line, and 30 to 34 for summary labels. Texts 5 and 8 have no unit
  // of their own, unlike "%d MB" in group 3, so the value put in for %s must bring one, as in "12
  // MB".
  t.groups[9] = IndexedTexts(
      35,
      {
       {0, "Selecione os componentes"},
       {1, "Quais componentes devem ser instalados?"},
       {2, "Marque os componentes que deseja instalar e desmarque os demais; depois clique em Avançar."},
       {3, "&Tipo:"},
       {4, "Instalação personalizada"},
       {5, "A seleção atual requer pelo menos %s de espaço em disco."},
       {6, "Aponte para um componente para ver sua descrição."},
       {7, "Descrição"},
       {8, "Espaço em disco: %s"},
       {10, "Selecione as tarefas adicionais"},
       {11, "Quais tarefas adicionais devem ser executadas?"},
       {12, "Selecione as tarefas adicionais que o instalador deve executar ao instalar o {p} e clique em Avançar."},
       {20, "Selecione a pasta do menu Iniciar"},
       {21, "Onde o instalador deve colocar os atalhos do programa?"},
       {22, "O instalador criará os atalhos do programa na seguinte pasta do menu Iniciar."},
       {23, "Para continuar, clique em Avançar. Se quiser selecionar outra pasta, digite o nome dela ou escolha uma na lista."},
       {24, "&Não criar uma pasta no menu Iniciar"},
       {25, "O nome da pasta do menu Iniciar não é válido. Ele deve indicar uma pasta dentro da pasta Programas: não pode estar vazio, começar com uma barra invertida ou uma unidade, conter \"..\" nem nenhum dos caracteres < > : \" / | ? *."},
       {26, "A linha de comando indica uma opção que este instalador não oferece: %s.\n\nO instalador será encerrado agora sem instalar nada."},
       {30, "Tipo de instalação:"},
       {31, "Componentes selecionados:"},
       {32, "Pasta do menu Iniciar:"},
       {33, "Tarefas adicionais:"},
       {34, "(nenhum atalho no menu Iniciar)"}});
  // The uninstaller's texts (section 4660), "%s" as there.
  t.uninstaller = {"",
                 "Desinstalação de %s",
                 "Deseja remover %s e todos os seus componentes?",
                 "Removendo %s",
                 "%s foi removido do seu computador.",
                 "%s foi removido. Alguns arquivos serão removidos quando o Windows for reiniciado.",
                 "Algumas partes de %s não puderam ser removidas. Execute o desinstalador novamente para remover o restante.",
                 "O arquivo compartilhado %s não é mais usado por nenhum outro programa. Deseja removê-lo?"};
  // The uninstaller list just filled has an empty first entry and one %s in each of the other
  // seven. In positions 1 to 6 it stands for the product, but in position 7 for a shared file. The
  // set is returned by value, so a caller's changes do not reach the result of another call.
  return t;
}

}  // namespace package_writer
