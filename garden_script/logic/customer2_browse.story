function RunScript()
	PlayAnimation("customer2", {animation = "UL_look", loop = "0", skin = "default"})
	Wait("customer2", {delay = "6"})
	AddLastAction()
end
