#include "ApplovinAdInstaller.h"
#include "ApplovinAdManager.h"
#include "ApplovinWaiter.h"

#include "framework/ads/AdsStateChecker.h"

namespace framework {

void ApplovinAdInstaller::installBindings(Container& container)
{
    container.bind<ApplovinAdConfig>().fromInstance(m_adConfig);
    container.bind<AbstractAdConfig>().fromInstance(std::static_pointer_cast<AbstractAdConfig>(m_adConfig));
    container.bindInterfacesAndSelfTo<AdsStateChecker>().asSingle();
    container.bindInterfacesAndSelfTo<ApplovinAdManager>().asCached().nonLazy();
    container.bind<IWaiter>().to<ApplovinWaiter>().asCached();
}

}
